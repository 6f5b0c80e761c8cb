/*
 * Recognises a full disk from an error number a caller already has, and probes a folder for room
 * by opening an unnamed file there.
 */
#include "platform/system/DiskSpace.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DiskSpace {

bool isFullError(int systemError) { return systemError == ENOSPC || systemError == EDQUOT; }

// O_TMPFILE requires a writable access mode, so O_WRONLY is needed though nothing is written.
int newFileError(const QString& folder)
{
    // A file without a name: it goes with its descriptor.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno;
}

QString freeSomeSpace()
{
    return QStringLiteral("Free some space on the disk (empty the trash, or move files you no longer need to another disk)");
}

}  // namespace DiskSpace

#include "platform/system/DiskSpace.h"

#include <cerrno>

namespace DiskSpace {

bool isFullError(int systemError) { return systemError == ENOSPC || systemError == EDQUOT; }

QString freeSomeSpace()
{
    return QStringLiteral("Free some space on the disk (empty the trash, or move files you no longer need to another disk)");
}

}  // namespace DiskSpace

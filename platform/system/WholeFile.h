#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file that is written whole or not at all. It is written under a name of
// its own beside its final name ("<stem>.XXXXXX.part", for its owner alone),
// every write is checked, and it is put on the disk (synced) before it takes
// its final name. A file that is not put in place is removed, whatever
// happened. The system's error number of the first failure says why one
// failed, so that a full disk can be told as one.
class WholeFile : public QIODevice {
public:
    WholeFile(const QString& folder, const QString& stem);
    ~WholeFile() override;

    // Makes the file; false (with systemError()) when it cannot be made.
    bool open();
    // Writes what is left, puts it all on the disk and closes the file; true
    // when every byte written is there.
    bool finish();

    // What taking the final name does to a file of that name already there.
    enum class Existing {
        Kept,      // never replaced: taking the name fails with EEXIST
        Replaced,  // replaced whole in one step; the new file takes its mode
    };
    enum class Placed { Yes, NameTaken, Failed };
    // Gives the finished file its final name; the file is then no longer this
    // object's to remove. A name that is taken leaves it to be placed under another.
    Placed putInPlace(const QString& path, Existing existing);

    // Renames a file without ever replacing one of the new name: 0, or the
    // system's error number (EEXIST when the name is taken).
    static int renameKeeping(const QString& from, const QString& to);

    QString partPath() const { return m_partPath; }
    qint64 written() const { return m_written; }
    // errno of the first failure; 0 while there was none.
    int systemError() const { return m_error; }
    bool diskFull() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool flushBuffer();
    void fail(int error);
    void removePart();

    QString m_folder;
    QString m_stem;
    QString m_partPath;
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_written = 0;
    int m_error = 0;
    bool m_finished = false;
    bool m_placed = false;
};

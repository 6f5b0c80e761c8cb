#pragma once

#include <QString>
#include <QtGlobal>

// Which file a path names: its device and inode, so that another file put in
// its place under the same name is told apart from it. Where the path named
// no file, the identity is unknown and equals none, not even another unknown.
class FileIdentity {
public:
    FileIdentity() = default;
    static FileIdentity of(const QString& path);

    bool known() const { return m_known; }
    friend bool operator==(const FileIdentity& a, const FileIdentity& b)
    {
        return a.m_known && b.m_known && a.m_device == b.m_device && a.m_inode == b.m_inode;
    }

private:
    bool m_known = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

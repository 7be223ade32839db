#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, nobody may create a file in the folder, root included: the folder loses its write
// permission, and this thread the capability with which root passes over permissions. Files already
// in the folder stay writable.
class LockedFolder
{
public:
    explicit LockedFolder(const QString &folder) : m_folder(folder), m_permissions(QFile::permissions(folder))
    {
        QFile::setPermissions(
            folder, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, m_capabilities) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_capabilities[0], m_capabilities[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_capabilitiesReduced = syscall(SYS_capset, &header, reduced) == 0;
    }
    ~LockedFolder()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (m_capabilitiesReduced)
            syscall(SYS_capset, &header, m_capabilities);
        QFile::setPermissions(m_folder, m_permissions);
    }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    bool locked() const
    {
        QTemporaryFile probe(m_folder + QStringLiteral("/probe"));
        return !probe.open();
    }

private:
    QString m_folder;
    QFile::Permissions m_permissions = {};
    __user_cap_data_struct m_capabilities[2]{};
    bool m_capabilitiesReduced = false;
};

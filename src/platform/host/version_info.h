#pragma once
// The library's own version information, taken from the build.
#include <QString>

namespace platform {

struct VersionInfo {
    QString Title;
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    QString FileDescription;
    QString LegalCopyright;
    QString CompanyName;
};

const VersionInfo& versionInfo();

}  // namespace platform

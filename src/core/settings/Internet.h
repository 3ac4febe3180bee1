#pragma once

#include <QString>

namespace ww {

// The servers and addresses of ww.ini's section [Internet]. The three
// servers are a scheme and host (optionally a port) without a path; a key
// that is absent means the public site. Reading never writes the file.
struct InternetEinstellungen {
    QString tradegateUrl;
    QString arivaUrl;
    QString updateUrl;
    QString webUrl;
    QString mail;
};

InternetEinstellungen standardInternetEinstellungen();
InternetEinstellungen internetEinstellungen(const QString& iniPath);

} // namespace ww

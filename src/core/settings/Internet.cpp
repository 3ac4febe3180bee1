/*
 * Reads the server addresses and the mail address from an ini file and puts the built-in default
 * in place of each value that is empty after trimming.
 */
#include "settings/Internet.h"

#include "common/IniFile.h"

namespace ww {

namespace {

const QString kSection = QStringLiteral("Internet");

// A server given with a trailing "/" still gets exactly one "/" before each path.
QString server(const IniFile& ini, const QString& key, const QString& fallback) {
    QString url = ini.value(kSection, key).trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url.isEmpty() ? fallback : url;
}

} // namespace

InternetEinstellungen standardInternetEinstellungen() {
    // The values are assigned by position, in the order of the struct's fields. They are all
    // QString, so a swapped pair would still compile.
    return {QStringLiteral("https://www.tradegate.de"), QStringLiteral("https://www.ariva.de"),
            QStringLiteral("https://www.wertwacht.de"), QStringLiteral("https://www.wertwacht.de"),
            QStringLiteral("info@wertwacht.de")};
}

InternetEinstellungen internetEinstellungen(const QString& iniPath) {
    const InternetEinstellungen d = standardInternetEinstellungen();
    const IniFile ini(iniPath);
    // Only trimmed, because the slash rule of server() is meant for addresses that get a path
    // added.
    const QString mail = ini.value(kSection, QStringLiteral("Mail")).trimmed();
    return {server(ini, QStringLiteral("TradegateURL"), d.tradegateUrl),
            server(ini, QStringLiteral("ArivaURL"), d.arivaUrl),
            server(ini, QStringLiteral("UpdateURL"), d.updateUrl),
            server(ini, QStringLiteral("WebURL"), d.webUrl), mail.isEmpty() ? d.mail : mail};
}

} // namespace ww

/*
 * Translates colours between numbers and their stored text, and reads and writes the grid's colour
 * scheme and the colour of each security type. farbText and farbWert are counterparts over the
 * same name table, so a value written as text reads back unchanged. The scheme is stored by name
 * in the version row with id 1, and farbschema turns that name into colours.
 */
#include "settings/Farben.h"

#include "db/Database.h"
#include "undo/Aenderung.h"

namespace ww {

const QList<StandardFarbe>& standardFarben() {
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid. Blue sits in the high byte: clMaroon, a dark red, is 0x000080 and clNavy is 0x800000.
    static const QList<StandardFarbe> farben = {
        {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
        {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
        {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    };
    return farben;
}

QString farbText(Farbwert wert) {
    for (const StandardFarbe& f : standardFarben())
        if (f.wert == wert)
            return QString::fromLatin1(f.name);
    // A value without a name is padded to eight digits: 0xEAD1B9 gives "$00EAD1B9".
    return QStringLiteral("$%1").arg(wert, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<Farbwert> farbWert(const QString& text) {
    const QString t = text.trimmed();
    // Names are tried before numbers and in any case, so "CLRED" is found as well.
    for (const StandardFarbe& f : standardFarben())
        if (t.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return f.wert;
    bool ok = false;
    // 64 bits hold more than a Farbwert can, so an oversized number is seen and refused below
    // instead of being cut off. "255" and "$FF" both give 0x0000FF, which is red.
    qint64 value = 0;
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    if (!ok || value < 0 || value > 0xFFFFFFFFLL)
        return std::nullopt;
    return Farbwert(value);
}

const QList<Farbschema>& farbschemata() {
    // The values fill Farbschema by position: background, alternate row, header, selection.
    // Reordering the fields of the struct would silently swap colours here.
    static const QList<Farbschema> schemata = {
        {QStringLiteral("Standard"), 0xFFFFFF, 0xF0FBFF, 0xEAD1B9, 0xBBEBF4},
        {QStringLiteral("Minze"), 0xFFFFFF, 0xF8F8F8, 0xC0DCC0, 0xBBEBF4},
        {QStringLiteral("Dunkelgrau"), 0xFFFFFF, 0xF8F8F8, 0xC9C9C9, 0xFFEFDF},
        {QStringLiteral("Erdbeer"), 0xFFFFFF, 0xF8F8F8, 0xB7B7FF, 0xECECFF},
    };
    return schemata;
}

// The name must match exactly, including case. An unknown stored name gives nullopt, and the
// caller has to choose a fallback.
std::optional<Farbschema> farbschema(const QString& name) {
    for (const Farbschema& s : farbschemata())
        if (s.name == name)
            return s;
    return std::nullopt;
}

QString gespeichertesFarbschema(Database& db) {
    return db.value(QStringLiteral("SELECT farbschema FROM version WHERE id = 1;")).toString();
}

static void farbschemaSpeichernSchreiben(Database& db, const QString& name) {
    db.exec(QStringLiteral("UPDATE version SET farbschema = :Schema WHERE id = 1;"),
            {{QStringLiteral(":Schema"), name}});
}

QList<TypFarbe> typFarben(Database& db) {
    QList<TypFarbe> result;
    for (const Row& r : db.rows(QStringLiteral("SELECT typ, typ_farbe FROM wp_typ ORDER BY id;")))
        result.append({r[0].toString(), r[1].toString()});
    return result;
}

// Stores the text form that farbWert can read back. A type without a row in wp_typ changes
// nothing, as no row is added.
static void typFarbeSpeichernSchreiben(Database& db, const QString& typ, Farbwert wert) {
    db.exec(QStringLiteral("UPDATE wp_typ SET typ_farbe = :Farbe WHERE typ = :Typ;"),
            {{QStringLiteral(":Farbe"), farbText(wert)}, {QStringLiteral(":Typ"), typ}});
}

QStringList wertpapierTypen(Database& db) {
    QStringList result;
    for (const Row& r : db.rows(QStringLiteral("SELECT typ FROM wp_typ ORDER BY typ;")))
        result << r[0].toString();
    return result;
}

void farbschemaSpeichern(Database& db, const QString& name) {
    alsAenderung(db, QStringLiteral("Farbschema"), [&] { farbschemaSpeichernSchreiben(db, name); });
}

void typFarbeSpeichern(Database& db, const QString& typ, Farbwert wert) {
    alsAenderung(db, QStringLiteral("Typfarbe ") + typ, [&] { typFarbeSpeichernSchreiben(db, typ, wert); });
}

} // namespace ww

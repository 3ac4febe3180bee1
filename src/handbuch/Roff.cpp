/*
 * Turns plain help texts into a manual page by appending macro lines and escaped text to one
 * string. The constructor writes the page header and the NAME section, so the other calls add to
 * the page in the order they are made. Free text passes through roffText, while synopsis lines and
 * tags are first split into words that each get their own font.
 */
#include "Roff.h"

#include <QRegularExpression>
#include <QStringList>

namespace ww::handbuch {

namespace {

// The whole word must be capitals: "DATEI" is a placeholder, while "NAME.db" and an empty word are
// not.
bool platzhalter(const QString& wort) {
    static const QRegularExpression gross(QStringLiteral("^[A-ZÄÖÜ]+$"));
    return gross.match(wort).hasMatch();
}

// A synopsis word: options and command words bold, placeholders italic,
// brackets and the "|" between choices roman.
QString aufrufWort(QString wort) {
    QString vorn;
    QString hinten;
    // Brackets are peeled off first, so "[--db" and "DATEI]" are still recognised as an option and
    // a placeholder.
    while (!wort.isEmpty() && (wort.front() == u'[' || wort.front() == u'(')) {
        vorn += wort.front();
        wort.remove(0, 1);
    }
    while (!wort.isEmpty() && (wort.back() == u']' || wort.back() == u')')) {
        hinten.prepend(wort.back());
        wort.chop(1);
    }
    // Each part is escaped before the font codes go around it; escaping afterwards would print the
    // codes as text.
    QString mitte;
    if (wort.isEmpty() || wort == QLatin1String("|"))
        mitte = roffText(wort);
    else if (platzhalter(wort))
        mitte = QStringLiteral("\\fI%1\\fR").arg(roffText(wort));
    else
        mitte = QStringLiteral("\\fB%1\\fR").arg(roffText(wort));
    return roffText(vorn) + mitte + roffText(hinten);
}

QString aufrufZeile(const QString& zeile) {
    QStringList teile;
    for (const QString& wort : zeile.split(u' ', Qt::SkipEmptyParts))
        teile << aufrufWort(wort);
    return teile.join(u' ');
}

// A macro splits its arguments at spaces, so a title of several words needs the quotes to stay one
// argument.
QString titelZeile(const QString& befehl, const QString& titel) {
    return titel.contains(u' ') ? QStringLiteral("%1 \"%2\"\n").arg(befehl, titel)
                                : QStringLiteral("%1 %2\n").arg(befehl, titel);
}

} // namespace

QString roffText(const QString& text) {
    QString r;
    r.reserve(text.size() + 8);
    // A null character counts as neither letter nor number, so a hyphen at the very start begins a
    // word. "--no-color" becomes "\-\-no\-color", while "CSV-Datei" keeps its plain hyphen.
    QChar vorher;
    bool option = false; // inside a word that began with "-": no line break at its hyphens
    for (const QChar c : text) {
        if (c == u'\\') {
            r += QStringLiteral("\\e");
        } else if (c == u'-' && (option || !vorher.isLetterOrNumber())) {
            // A hyphen that begins a word is a minus sign (options, "-" for stdout).
            r += QStringLiteral("\\-");
            option = true;
        } else {
            r += c;
            if (!c.isLetterOrNumber())
                option = false;
        }
        vorher = c;
    }
    // A line that starts with "." or "'" would be read as a request.
    QStringList zeilen = r.split(u'\n');
    for (QString& z : zeilen)
        if (z.startsWith(u'.') || z.startsWith(u'\''))
            z.prepend(QStringLiteral("\\&"));
    return zeilen.join(u'\n');
}

QString quelle() {
    return QStringLiteral("Wertwacht " WW_VERSION);
}

RoffSeite::RoffSeite(const QString& name, const QString& kurz, const QString& weitereNamen) {
    // The coding line has to stay at the top, where groff's preconv looks for it.
    m_text = QStringLiteral("'\\\" -*- coding: UTF-8 -*-\n"
                            ".\\\" Generated from the program's help texts; edit those, not this page.\n"
                            ".TH %1 1 \"\" \"%2\" \"Wertwacht\"\n"
                            // German words, English hyphenation rules: better no breaks inside words.
                            ".nh\n")
                 .arg(name.toUpper(), quelle());
    m_text += QStringLiteral(".SH NAME\n");
    QString namen = name;
    if (!weitereNamen.isEmpty())
        namen += QStringLiteral(", ") + weitereNamen;
    // The separator is added already escaped, since roffText would turn its backslash into a
    // printed one.
    m_text += roffText(namen) + QStringLiteral(" \\- ") + roffText(kurz) + u'\n';
}

void RoffSeite::abschnitt(const QString& titel) {
    m_text += titelZeile(QStringLiteral(".SH"), titel.toUpper());
}

void RoffSeite::unterabschnitt(const QString& titel) {
    m_text += titelZeile(QStringLiteral(".SS"), titel);
}

// Trimming removes the newline left over when more than one blank line separates two paragraphs.
void RoffSeite::absatz(const QString& text) {
    const QStringList absaetze = text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (const QString& a : absaetze)
        m_text += QStringLiteral(".PP\n") + roffText(a.trimmed()) + u'\n';
}

// The .TP macro takes the next line as the tag, so the tag must fit on one line.
void RoffSeite::eintrag(const QString& tag, const QString& text) {
    m_text += QStringLiteral(".TP\n") + aufrufZeile(tag) + u'\n' + roffText(text.trimmed()) + u'\n';
}

void RoffSeite::aufruf(const QString& zeile) {
    m_text += QStringLiteral(".PP\n") + aufrufZeile(zeile) + u'\n';
}

void RoffSeite::beispiel(const QString& zeile) {
    m_text += QStringLiteral(".PP\n.RS\n.nf\n") + roffText(zeile) + QStringLiteral("\n.fi\n.RE\n");
}

} // namespace ww::handbuch

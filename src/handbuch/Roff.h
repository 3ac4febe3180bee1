#pragma once

#include <QString>

namespace ww::handbuch {

// A manual page in roff (man macros), built section by section from the
// same texts the programs print for --help.
class RoffSeite final {
public:
    // name e.g. "wertwacht-cli", kurz the one line after the name in NAME;
    // weitereNamen are further programs the page describes.
    RoffSeite(const QString& name, const QString& kurz, const QString& weitereNamen = {});

    void abschnitt(const QString& titel);      // .SH
    void unterabschnitt(const QString& titel); // .SS
    // Plain text; a line break in text starts a new paragraph only where a
    // blank line stands, as in the help texts.
    void absatz(const QString& text);
    // A tagged paragraph (.TP): the tag in bold, words in CAPITALS as
    // placeholders in italics.
    void eintrag(const QString& tag, const QString& text);
    // A line of a synopsis: command words bold, placeholders italic.
    void aufruf(const QString& zeile);
    // A line to type as it stands (an example), indented, not filled.
    void beispiel(const QString& zeile);

    QString text() const { return m_text; }

private:
    QString m_text;
};

// Text escaped for roff: backslashes, hyphens as minus signs where they start
// an option, and a line that would begin with a control character.
QString roffText(const QString& text);

// "Wertwacht 0.860", the page's source line.
QString quelle();

} // namespace ww::handbuch

/*
 * Books a dividend for one depot position. The constructor shows kind, account, security and ISIN
 * as read-only text and leaves date, amount, tax and note to the user. Saving checks the date,
 * gathers the fields into a Buchung, checks its amounts and then has dividendeBuchen run through
 * speichernUndSchliessen. A failed check returns early and leaves the dialog open with its
 * entries.
 */
#include "dialogs/TForm_DepotDividende.h"

#include "accounts/Buchungen.h"
#include "common/Clock.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Prompts.h"
#include "widgets/DecimalEdit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

namespace {

// Read-only rather than disabled, so the text can still be selected and copied. These fields are
// also the store for the values: the save handler reads them back with text().
QLineEdit* anzeige(const QString& objectName, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setMinimumWidth(320);
    return edit;
}

} // namespace

TForm_DepotDividende::TForm_DepotDividende(Database& db, const QString& wertpapier, const QString& isin,
                                           const QString& broker, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_DepotDividende"), QStringLiteral("Dividende buchen"), parent),
      m_db(db) {
    DateEditDepotDiv = datumsFeld(QStringLiteral("DateEditDepotDiv"), this);
    setzeDatum(DateEditDepotDiv, Clock::today());
    feldZeile(form(), QStringLiteral("Datum:"), DateEditDepotDiv, {});
    // The text shown here is also what the save handler writes to b.buchungsart, so changing it
    // changes the kind of the booking.
    EditDepotDivArt = anzeige(QStringLiteral("EditDepotDivArt"), kDividende, this);
    feldZeile(form(), QStringLiteral("Buchungsart:"), EditDepotDivArt, {});
    EditDepotDivKonto = anzeige(QStringLiteral("EditDepotDivKonto"), broker, this);
    feldZeile(form(), QStringLiteral("Konto:"), EditDepotDivKonto, {});
    FloatSpinEditExDepotDivBetrag = new DecimalEdit(QStringLiteral("FloatSpinEditExDepotDivBetrag"), 2, this);
    feldZeile(form(), QStringLiteral("Betrag:"), FloatSpinEditExDepotDivBetrag,
              {new QLabel(QStringLiteral("€"), this), new QLabel(QStringLiteral("(netto)"), this)});
    FloatSpinEditExDepotDivSteuern =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotDivSteuern"), 2, this);
    feldZeile(form(), QStringLiteral("Steuern:"), FloatSpinEditExDepotDivSteuern,
              {new QLabel(QStringLiteral("€"), this)});
    EditDepotDivWP = anzeige(QStringLiteral("EditDepotDivWP"), wertpapier, this);
    feldZeile(form(), QStringLiteral("Wertpapier:"), EditDepotDivWP, {});
    EditDepotDivISIN = anzeige(QStringLiteral("EditDepotDivISIN"), isin, this);
    feldZeile(form(), QStringLiteral("ISIN:"), EditDepotDivISIN, {});
    EditDepotDivNotiz = new QLineEdit(this);
    EditDepotDivNotiz->setObjectName(QStringLiteral("EditDepotDivNotiz"));
    EditDepotDivNotiz->setMinimumWidth(320);
    feldZeile(form(), QStringLiteral("Notiz:"), EditDepotDivNotiz,
              {hinweis(QStringLiteral("(optional)"), this)});
    BitBtnDepotDivSpeichern = saveButton(QStringLiteral("BitBtnDepotDivSpeichern"));
    BitBtnDepotDivAbbrechen = closeButton(QStringLiteral("BitBtnDepotDivAbbrechen"));
    connect(BitBtnDepotDivAbbrechen, &QPushButton::clicked, this,
            &TForm_DepotDividende::BitBtnDepotDivAbbrechenClick);
    // Ties the dialog to the size hint of its layout: the user cannot resize it, and it follows
    // when the content grows or shrinks.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtnDepotDivSpeichern, &QPushButton::clicked, this,
            &TForm_DepotDividende::BitBtnDepotDivSpeichernClick);
}

void TForm_DepotDividende::BitBtnDepotDivSpeichernClick() {
    const QString titel = QStringLiteral("Dividende buchen");
    // No message is shown here for a rejected date; the title is handed over for the check to use.
    if (!datumPruefen(DateEditDepotDiv, titel))
        return;
    Buchung b;
    b.setzeDatum(DateEditDepotDiv->date());
    b.buchungsart = EditDepotDivArt->text();
    b.kontoname = EditDepotDivKonto->text();
    b.betrag = FloatSpinEditExDepotDivBetrag->value();
    b.steuern = FloatSpinEditExDepotDivSteuern->value();
    b.isin = EditDepotDivISIN->text();
    b.wertpapier = EditDepotDivWP->text();
    b.notiz = EditDepotDivNotiz->text();
    // The check reads the finished Buchung, so it comes after the assignments and before anything
    // is written.
    if (const BuchungsFehler f = pruefeBuchungsBetraege(b); f != BuchungsFehler::Keiner) {
        Prompts::info(this, titel, buchungsFehlerText(f));
        // Only BetragAusserhalb leads to the amount; every other error puts the focus on the tax
        // field. A new BuchungsFehler value would land there too unless it gets its own branch.
        fokusMitAuswahl(f == BuchungsFehler::BetragAusserhalb ? FloatSpinEditExDepotDivBetrag
                                                              : FloatSpinEditExDepotDivSteuern);
        return;
    }
    // b is captured by reference, so the action has to run before this handler returns.
    speichernUndSchliessen(this, [&] { dividendeBuchen(m_db, b); });
}

} // namespace ww

/*
 * Lets the user give one depot position a new quantity and books the change. The constructor fills
 * read-only fields with the position's present figures, and those fields stay the working state:
 * leaving the new quantity reads them, runs splitRechnen and writes the new rate and price back.
 * Saving checks the date and the quantity, repeats that calculation, gathers the fields into a
 * Split and hands it to positionSplitten. A refusal comes back as an Eingabefehler, which decides
 * what is refreshed and which field gets the focus.
 */
#include "dialogs/TForm_DepotSplit.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "depot/Split.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Prompts.h"
#include "widgets/DecimalEdit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

// Nothing of the position is kept as a member. Its values go into the widgets here, and saving
// reads them back from there, so a field that is dropped or reformatted also changes what gets
// booked.
TForm_DepotSplit::TForm_DepotSplit(Session& session, const DepotPosition& position, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_DepotSplit"), splitMeldungstitel(), parent), m_session(session) {
    festeGroesse();
    // Both quantities with the decimals the position is held in, so the
    // "Ausbuchung" books out exactly what the position holds.
    const int stellen = quantityDecimals(position.typ);

    DateTimePicker = datumZeitFeld(this, 2099);
    setzeDatumZeit(DateTimePicker, Clock::now());
    addRow(QStringLiteral("Datum:"), DateTimePicker);

    // These rows are more than display: broker, security and ISIN are read back into the booking
    // head on saving, and the text of the type row also feeds splitRechnen and splitPruefen.
    EditDepotSplitBroker = anzeigeZeile("EditDepotSplitBroker", QStringLiteral("Broker:"), position.broker);
    EditDepotSplitTyp = anzeigeZeile("EditDepotSplitTyp", QStringLiteral("Typ:"), position.typ);
    EditDepotSplitWP = anzeigeZeile("EditDepotSplitWP", QStringLiteral("Wertpapier:"), position.wertpapier);
    EditDepotSplitISIN = anzeigeZeile("EditDepotSplitISIN", QStringLiteral("ISIN:"), position.isin);

    FloatSpinEditExDepotSplitStueck =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotSplitStueck"), stellen, this);
    nurLesen(FloatSpinEditExDepotSplitStueck);
    einheit(FloatSpinEditExDepotSplitStueck, QStringLiteral("Stück:"), QString());
    FloatSpinEditExDepotSplitKaufkurs =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotSplitKaufkurs"), 4, this);
    nurLesen(FloatSpinEditExDepotSplitKaufkurs);
    einheit(FloatSpinEditExDepotSplitKaufkurs, QStringLiteral("Kaufkurs:"), QStringLiteral("€"));
    FloatSpinEditExDepotSplitPreis =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotSplitPreis"), 2, this);
    nurLesen(FloatSpinEditExDepotSplitPreis);
    einheit(FloatSpinEditExDepotSplitPreis, QStringLiteral("Preis:"), QStringLiteral("€"));

    // Of the six quantity, rate and price fields, this is the one left open for input. It shares
    // the decimals of the present quantity, while rates carry four and prices two.
    FloatSpinEditExDepotSplitStueckNeu =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotSplitStueckNeu"), stellen, this);
    einheit(FloatSpinEditExDepotSplitStueckNeu, QStringLiteral("Stück neu:"), QString());
    // Kaufkurs neu and Preis neu are results of splitRechnen, so they are read-only; a typed value
    // would be overwritten at the latest on saving.
    FloatSpinEditExDepotSplitKaufKursNeu =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotSplitKaufKursNeu"), 4, this);
    nurLesen(FloatSpinEditExDepotSplitKaufKursNeu);
    einheit(FloatSpinEditExDepotSplitKaufKursNeu, QStringLiteral("Kaufkurs neu:"), QStringLiteral("€"));
    FloatSpinEditExDepotSplitPreisNeu =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotSplitPreisNeu"), 2, this);
    nurLesen(FloatSpinEditExDepotSplitPreisNeu);
    einheit(FloatSpinEditExDepotSplitPreisNeu, QStringLiteral("Preis neu:"), QStringLiteral("€"));
    FloatSpinEditExDepotSplitGebuehr =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotSplitGebuehr"), 2, this);
    einheit(FloatSpinEditExDepotSplitGebuehr, QStringLiteral("Gebühr:"), QStringLiteral("€"));

    CheckBoxISIN = new QCheckBox(QStringLiteral("Neue ISIN?"), this);
    CheckBoxISIN->setObjectName(QStringLiteral("CheckBoxISIN"));
    form()->addRow(QString(), CheckBoxISIN);
    EditDepotSplitISINneu = new QLineEdit(this);
    EditDepotSplitISINneu->setObjectName(QStringLiteral("EditDepotSplitISINneu"));
    LabelISINneu = new QLabel(QStringLiteral("ISIN neu:"), this);
    LabelISINneu->setObjectName(QStringLiteral("LabelISINneu"));
    beschriften(LabelISINneu, EditDepotSplitISINneu);
    form()->addRow(LabelISINneu, EditDepotSplitISINneu);
    // The box starts unticked and toggled fires only on a change, so the matching start state of
    // the row has to be set by hand.
    form()->setRowVisible(EditDepotSplitISINneu, false);

    // Carries the position's id through to saving, where positionsKopf receives this label. It is
    // never shown.
    LabelID = new QLabel(QString::number(position.id), this);
    LabelID->setObjectName(QStringLiteral("LabelID"));
    LabelID->hide();

    BitBtnDepotVerkaufSpeichern = saveButton(QStringLiteral("BitBtnDepotVerkaufSpeichern"));
    BitBtnDepotVerkaufAbbrechen = closeButton(QStringLiteral("BitBtnDepotVerkaufAbbrechen"));
    connect(BitBtnDepotVerkaufAbbrechen, &QPushButton::clicked, this,
            &TForm_DepotSplit::BitBtnDepotVerkaufAbbrechenClick);

    // The present figures go in before the leave handlers are attached, since the calculation for
    // the new quantity reads the present quantity and rate from these fields.
    FloatSpinEditExDepotSplitStueck->setValue(position.stueck);
    FloatSpinEditExDepotSplitKaufkurs->setValue(position.kaufkurs);
    FloatSpinEditExDepotSplitPreis->setValue(position.kaufpreis);
    for (DecimalEdit* f : {FloatSpinEditExDepotSplitStueckNeu, FloatSpinEditExDepotSplitKaufKursNeu,
                           FloatSpinEditExDepotSplitPreisNeu, FloatSpinEditExDepotSplitGebuehr})
        f->setValue(0);

    connect(CheckBoxISIN, &QCheckBox::toggled, this, &TForm_DepotSplit::CheckBoxISINClick);
    connect(BitBtnDepotVerkaufSpeichern, &QPushButton::clicked, this,
            &TForm_DepotSplit::BitBtnDepotVerkaufSpeichernClick);
    beimVerlassen(FloatSpinEditExDepotSplitStueckNeu, this,
                  [this] { FloatSpinEditExDepotSplitStueckNeuExit(); });
    beimVerlassen(FloatSpinEditExDepotSplitGebuehr, this, [this] { FloatSpinEditExDepotSplitGebuehrExit(); });
    // Input starts at the new quantity, not at the date, which is the first row of the form and
    // already filled.
    FloatSpinEditExDepotSplitStueckNeu->setFocus();
}

// Adds one captioned row with the unit beside the field. The caption is tied to the field itself,
// although the row holds the widget that mitEinheit returns. Quantities pass an empty unit. The
// common minimum width keeps the fields of the column alike.
void TForm_DepotSplit::einheit(DecimalEdit* field, const QString& label, const QString& unit) {
    field->setMinimumWidth(150);
    auto* caption = new QLabel(label, this);
    beschriften(caption, field);
    form()->addRow(caption, mitEinheit(field, unit));
}

// Hiding the row does not clear it: an ISIN typed before the box was unticked stays in the field.
// That is why the booking carries the state of the box as well as the text.
void TForm_DepotSplit::CheckBoxISINClick() {
    form()->setRowVisible(EditDepotSplitISINneu, CheckBoxISIN->isChecked());
}

void TForm_DepotSplit::FloatSpinEditExDepotSplitStueckNeuExit() {
    // The inputs are the new quantity, the present quantity, the present rate and the type; the
    // present price is not passed. The quantity is written back too, because the calculation may
    // correct it.
    const SplitZahlen z =
        splitRechnen(FloatSpinEditExDepotSplitStueckNeu->value(), FloatSpinEditExDepotSplitStueck->value(),
                     FloatSpinEditExDepotSplitKaufkurs->value(), EditDepotSplitTyp->text());
    FloatSpinEditExDepotSplitStueckNeu->setValue(z.stueckNeu);
    FloatSpinEditExDepotSplitKaufKursNeu->setValue(z.kaufkursNeu);
    FloatSpinEditExDepotSplitPreisNeu->setValue(z.preisNeu);
}

void TForm_DepotSplit::FloatSpinEditExDepotSplitGebuehrExit() {
    const double f = FloatSpinEditExDepotSplitGebuehr->value();
    // An entry of -5 becomes 5, while 0 and positive fees are left untouched. The fee is no input
    // of splitRechnen, so no other field has to follow.
    if (f < 0)
        FloatSpinEditExDepotSplitGebuehr->setValue(f * -1);
}

// Serves both the check before saving and refusals from the booking. The message comes first, so
// the focus set afterwards is not taken away again by the closing message box.
void TForm_DepotSplit::ablehnen(Eingabefehler fehler) {
    Prompts::info(this, splitMeldungstitel(), eingabefehlerText(fehler));
    switch (fehler) {
    case Eingabefehler::StueckNichtPositiv:
        FloatSpinEditExDepotSplitStueckNeu->setValue(0);
        // Runs the calculation for the quantity just set to 0, so the new rate and price do not
        // keep showing results of the refused entry.
        FloatSpinEditExDepotSplitStueckNeuExit();
        break;
    case Eingabefehler::GebuehrAusserhalb:
        fokusMitAuswahl(FloatSpinEditExDepotSplitGebuehr);
        // Returns instead of breaking, because the line after the switch would move the focus from
        // the fee to the new quantity.
        return;
    // Other errors leave the entries as they are and only lead back to the new quantity.
    default:
        break;
    }
    fokusMitAuswahl(FloatSpinEditExDepotSplitStueckNeu);
}

void TForm_DepotSplit::BitBtnDepotVerkaufSpeichernClick() {
    if (!datumPruefen(DateTimePicker, splitMeldungstitel()))
        return;
    const QString typ = EditDepotSplitTyp->text();
    // Checked before anything is recomputed or collected, so a refused quantity never reaches
    // positionSplitten.
    if (const Eingabefehler f = splitPruefen(FloatSpinEditExDepotSplitStueckNeu->value(), typ);
        f != Eingabefehler::Keiner) {
        ablehnen(f);
        return;
    }
    // The new rate and price always follow from the quantity being saved,
    // however the user got to this button.
    FloatSpinEditExDepotSplitStueckNeuExit();
    FloatSpinEditExDepotSplitGebuehrExit();
    Split s;
    // Assigns only the PositionsKopf part of the Split; the members that belong to Split itself
    // are filled one by one below.
    static_cast<PositionsKopf&>(s) = positionsKopf(LabelID, DateTimePicker, EditDepotSplitBroker,
                                                   EditDepotSplitWP, EditDepotSplitISIN, typ);
    // The present figures travel with the new ones. They are the values the dialog was showing,
    // which matters because the booking can answer that the position has changed.
    s.stueck = FloatSpinEditExDepotSplitStueck->value();
    s.kaufkurs = FloatSpinEditExDepotSplitKaufkurs->value();
    s.kaufpreis = FloatSpinEditExDepotSplitPreis->value();
    s.stueckNeu = FloatSpinEditExDepotSplitStueckNeu->value();
    s.kaufkursNeu = FloatSpinEditExDepotSplitKaufKursNeu->value();
    s.preisNeu = FloatSpinEditExDepotSplitPreisNeu->value();
    s.gebuehr = FloatSpinEditExDepotSplitGebuehr->value();
    s.neueIsin = CheckBoxISIN->isChecked();
    s.isinNeu = EditDepotSplitISINneu->text();
    // The write borrows s by reference, so it has to run before this slot returns. The second
    // function handles refusals only.
    speichernUndSchliessen(
        this, [&] { return positionSplitten(m_session.db(), s); },
        [this](const SplitErgebnis& ergebnis) {
            switch (ergebnis.fehler) {
            case Eingabefehler::BestandGeaendert:
                // Another window changed the position: show what it holds now and
                // the new figures that follow from it before the user saves again.
                FloatSpinEditExDepotSplitStueck->setValue(ergebnis.stueck);
                FloatSpinEditExDepotSplitKaufkurs->setValue(ergebnis.kaufkurs);
                FloatSpinEditExDepotSplitPreis->setValue(ergebnis.kaufpreis);
                // Recomputed before the message appears, so the figures behind it already belong
                // together. The new quantity stays as the user entered it.
                FloatSpinEditExDepotSplitStueckNeuExit();
                Prompts::info(this, splitMeldungstitel(), eingabefehlerText(ergebnis.fehler));
                fokusMitAuswahl(FloatSpinEditExDepotSplitStueckNeu);
                return;
            // With the position gone, no corrected entry could help, so no field is selected here
            // and the save button is handed over with the message.
            case Eingabefehler::PositionFehlt:
                speichernGesperrt(this, BitBtnDepotVerkaufSpeichern, splitMeldungstitel(), ergebnis.fehler);
                return;
            default:
                ablehnen(ergebnis.fehler);
                return;
            }
        });
}

} // namespace ww

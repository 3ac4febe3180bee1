/*
 * Sells all or part of one depot position. The constructor loads the available quantity and the
 * purchase rate into read-only fields; leaving the quantity, rate or tax field runs neuRechnen,
 * which reads the inputs from the widgets and writes price, gain and per cent back into them.
 * Saving collects the same widgets into a Verkauf and passes it to DepotVerkaufBuchen. If the
 * booking refuses, its result either refreshes the holding shown here or leads the user to the
 * field to correct.
 */
#include "dialogs/TForm_DepotVerkauf.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "depot/Verkauf.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Prompts.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Vorzeichenfarbe.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace ww {

// The position is not stored: later steps read its id, type, holding and purchase rate from the
// widgets filled here. Start values are set before the handlers are connected, and the focus is
// placed last.
TForm_DepotVerkauf::TForm_DepotVerkauf(Session& session, const DepotPosition& position, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_DepotVerkauf"), QStringLiteral("Wertpapier Verkauf"), parent),
      m_session(session) {
    festeGroesse();
    // The quantity to sell and the available quantity share these decimals, so "Alle" can copy one
    // into the other without losing digits.
    const int stellen = quantityDecimals(position.typ);

    DateTimePicker = datumZeitFeld(this, 2099);
    setzeDatumZeit(DateTimePicker, Clock::now());
    addRow(QStringLiteral("Datum:"), DateTimePicker);

    // Read back on saving for the booking head. The text of the type row is also an input of the
    // quantity checks and of verkaufRechnen.
    EditDepotVerkaufBroker =
        anzeigeZeile("EditDepotVerkaufBroker", QStringLiteral("Broker:"), position.broker);
    EditDepotVerkaufWertpapier =
        anzeigeZeile("EditDepotVerkaufWertpapier", QStringLiteral("Wertpapier:"), position.wertpapier);
    EditDepotVerkaufISIN = anzeigeZeile("EditDepotVerkaufISIN", QStringLiteral("ISIN:"), position.isin);
    EditDepotVerkaufTyp = anzeigeZeile("EditDepotVerkaufTyp", QStringLiteral("Typ:"), position.typ);

    FloatSpinEditExDepotVerkaufStueck =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufStueck"), stellen, this);
    ButtonDepotVerkaufAlle = new QPushButton(QStringLiteral("Alle"), this);
    ButtonDepotVerkaufAlle->setObjectName(QStringLiteral("ButtonDepotVerkaufAlle"));
    // Push buttons in a QDialog are auto-default unless told otherwise. Without this, Enter could
    // press "Alle" and replace the typed quantity with the whole holding.
    ButtonDepotVerkaufAlle->setAutoDefault(false);
    {
        // A form row takes a single widget on its field side, so the quantity and its button share
        // a container. The margins are zero to keep the field in line with the rows below.
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        FloatSpinEditExDepotVerkaufStueck->setParent(box);
        FloatSpinEditExDepotVerkaufStueck->setMinimumWidth(150);
        ButtonDepotVerkaufAlle->setParent(box);
        row->addWidget(FloatSpinEditExDepotVerkaufStueck);
        row->addWidget(ButtonDepotVerkaufAlle);
        // Takes up the spare width, so the field and the button stay together at the left.
        row->addStretch();
        auto* label = new QLabel(QStringLiteral("Stück:"), this);
        // The caption is tied to the quantity field, not to the container that fills the row.
        beschriften(label, FloatSpinEditExDepotVerkaufStueck);
        form()->addRow(label, box);
    }
    // The upper limit for the quantity to sell. It is refreshed from the booking's result when the
    // position has changed in the meantime.
    FloatSpinEditExDepotVerkaufStueckVerfuegbar =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufStueckVerfuegbar"), stellen, this);
    nurLesen(FloatSpinEditExDepotVerkaufStueckVerfuegbar);
    einheit(FloatSpinEditExDepotVerkaufStueckVerfuegbar, QStringLiteral("Stück\nverfügbar:"), QString());

    FloatSpinEditExDepotVerkaufKurs =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufKurs"), 4, this);
    einheit(FloatSpinEditExDepotVerkaufKurs, QStringLiteral("Kurs:"), QStringLiteral("€"));
    FloatSpinEditExDepotVerkaufKaufkurs =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufKaufkurs"), 4, this);
    nurLesen(FloatSpinEditExDepotVerkaufKaufkurs);
    einheit(FloatSpinEditExDepotVerkaufKaufkurs, QStringLiteral("Kaufkurs:"), QStringLiteral("€"));
    // Preis and both gain fields are read-only because neuRechnen overwrites them each time it
    // runs.
    FloatSpinEditExDepotVerkaufPreis =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufPreis"), 2, this);
    nurLesen(FloatSpinEditExDepotVerkaufPreis);
    einheit(FloatSpinEditExDepotVerkaufPreis, QStringLiteral("Preis:"), QStringLiteral("€"));
    FloatSpinEditExDepotVerkaufGebuehr =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufGebuehr"), 2, this);
    einheit(FloatSpinEditExDepotVerkaufGebuehr, QStringLiteral("Gebühr:"), QStringLiteral("€"));
    FloatSpinEditExDepotVerkaufSteuern =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufSteuern"), 2, this);
    einheit(FloatSpinEditExDepotVerkaufSteuern, QStringLiteral("Steuern:"), QStringLiteral("€"));
    FloatSpinEditExDepotVerkaufGV = new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufGV"), 2, this);
    nurLesen(FloatSpinEditExDepotVerkaufGV);
    einheit(FloatSpinEditExDepotVerkaufGV, QStringLiteral("Gewinn/Verlust:"), QStringLiteral("€"));
    FloatSpinEditExDepotVerkaufGVP =
        new DecimalEdit(QStringLiteral("FloatSpinEditExDepotVerkaufGVP"), 2, this);
    nurLesen(FloatSpinEditExDepotVerkaufGVP);
    einheit(FloatSpinEditExDepotVerkaufGVP, QStringLiteral("Gewinn/Verlust:"), QStringLiteral("%"));

    auto* hinweis = new QLabel(QStringLiteral("Gewinn/Verlust\nabzüglich Steuern"), this);
    hinweis->setObjectName(QStringLiteral("StaticText"));
    einzeilig(hinweis);
    hinweis->setAlignment(Qt::AlignCenter);
    hinweis->setStyleSheet(
        QStringLiteral("QLabel { color: #ff0000; border: 1px solid #ff0000; padding: 4px; }"));
    // The empty caption puts the note into the field column, beneath the gain fields it explains.
    form()->addRow(QString(), hinweis);

    // Hidden carrier of the position's id, handed to positionsKopf on saving.
    LabelID = new QLabel(QString::number(position.id), this);
    LabelID->setObjectName(QStringLiteral("LabelID"));
    LabelID->hide();

    BitBtnDepotVerkaufSpeichern = saveButton(QStringLiteral("BitBtnDepotVerkaufSpeichern"));
    BitBtnDepotVerkaufAbbrechen = closeButton(QStringLiteral("BitBtnDepotVerkaufAbbrechen"));
    connect(BitBtnDepotVerkaufAbbrechen, &QPushButton::clicked, this,
            &TForm_DepotVerkauf::BitBtnDepotVerkaufAbbrechenClick);

    // Only the holding and the purchase rate come from the position; the fields set to 0 below are
    // either typed by the user or computed.
    FloatSpinEditExDepotVerkaufStueckVerfuegbar->setValue(position.stueck);
    FloatSpinEditExDepotVerkaufKaufkurs->setValue(position.kaufkurs);
    for (DecimalEdit* f :
         {FloatSpinEditExDepotVerkaufStueck, FloatSpinEditExDepotVerkaufKurs,
          FloatSpinEditExDepotVerkaufGebuehr, FloatSpinEditExDepotVerkaufSteuern,
          FloatSpinEditExDepotVerkaufPreis, FloatSpinEditExDepotVerkaufGV, FloatSpinEditExDepotVerkaufGVP})
        f->setValue(0);
    // FormShow: the gain fields start green.
    setzeTextfarbe(FloatSpinEditExDepotVerkaufGV, vorzeichenfarbe(0));
    // The colours have to be set here because neuRechnen, which sets them otherwise, does not run
    // during construction.
    setzeTextfarbe(FloatSpinEditExDepotVerkaufGVP, vorzeichenfarbe(0));

    connect(ButtonDepotVerkaufAlle, &QPushButton::clicked, this,
            &TForm_DepotVerkauf::ButtonDepotVerkaufAlleClick);
    connect(BitBtnDepotVerkaufSpeichern, &QPushButton::clicked, this,
            &TForm_DepotVerkauf::BitBtnDepotVerkaufSpeichernClick);
    // Quantity, rate and taxes are the typed inputs of verkaufRechnen, so leaving any of them
    // recomputes. The fee is not passed to that calculation and gets no handler.
    beimVerlassen(FloatSpinEditExDepotVerkaufStueck, this,
                  [this] { FloatSpinEditExDepotVerkaufStueckExit(); });
    beimVerlassen(FloatSpinEditExDepotVerkaufKurs, this, [this] { FloatSpinEditExDepotVerkaufKursExit(); });
    beimVerlassen(FloatSpinEditExDepotVerkaufSteuern, this,
                  [this] { FloatSpinEditExDepotVerkaufSteuernExit(); });
    FloatSpinEditExDepotVerkaufStueck->setFocus();
}

// Adds a captioned row and returns the widget that holds the field and its unit, so a caller can
// address the whole row content and not just the field.
QWidget* TForm_DepotVerkauf::einheit(DecimalEdit* field, const QString& label, const QString& unit) {
    field->setMinimumWidth(150);
    auto* caption = new QLabel(label, this);
    beschriften(caption, field);
    QWidget* box = mitEinheit(field, unit);
    form()->addRow(caption, box);
    return box;
}

// Checks the typed quantity against the available one for this type of security. Only an accepted
// quantity goes on to neuRechnen.
void TForm_DepotVerkauf::FloatSpinEditExDepotVerkaufStueckExit() {
    const Eingabefehler fehler = verkaufStueckPruefen(FloatSpinEditExDepotVerkaufStueck->value(),
                                                      FloatSpinEditExDepotVerkaufStueckVerfuegbar->value(),
                                                      EditDepotVerkaufTyp->text());
    if (fehler != Eingabefehler::Keiner) {
        Prompts::info(this, verkaufMeldungstitel(), eingabefehlerText(fehler));
        // The delayed call below uses the field as its context object, so Qt drops it if the
        // dialog and its field are destroyed first.
        FloatSpinEditExDepotVerkaufStueck->setValue(0);
        // Back to Stück once the focus change that left it is complete, so the
        // field the user went to is not left as well.
        QTimer::singleShot(0, FloatSpinEditExDepotVerkaufStueck,
                           [f = FloatSpinEditExDepotVerkaufStueck] { fokusMitAuswahl(f); });
        return;
    }
    neuRechnen();
}

// With 12 available, the quantity becomes 12 and then takes the same path as a typed one. The
// handler is called directly because setting a value does not move the focus out of the field.
void TForm_DepotVerkauf::ButtonDepotVerkaufAlleClick() {
    FloatSpinEditExDepotVerkaufStueck->setValue(FloatSpinEditExDepotVerkaufStueckVerfuegbar->value());
    FloatSpinEditExDepotVerkaufStueckExit();
}

void TForm_DepotVerkauf::FloatSpinEditExDepotVerkaufKursExit() {
    const double k = FloatSpinEditExDepotVerkaufKurs->value();
    // The sign has to be dropped before neuRechnen, which reads the rate from the field again:
    // -12.5 is stored as 12.5 and calculated as such.
    if (k < 0)
        FloatSpinEditExDepotVerkaufKurs->setValue(-k);
    neuRechnen();
}

// The sign of the taxes is left as typed, unlike that of the rate.
void TForm_DepotVerkauf::FloatSpinEditExDepotVerkaufSteuernExit() {
    neuRechnen();
}

// The one place that derives price, gain and per cent. It works on the current field contents, so
// callers have to set the inputs first. It checks nothing itself.
void TForm_DepotVerkauf::neuRechnen() {
    const VerkaufZahlen z =
        verkaufRechnen(FloatSpinEditExDepotVerkaufStueck->value(), FloatSpinEditExDepotVerkaufKurs->value(),
                       FloatSpinEditExDepotVerkaufKaufkurs->value(),
                       FloatSpinEditExDepotVerkaufSteuern->value(), EditDepotVerkaufTyp->text());
    FloatSpinEditExDepotVerkaufPreis->setValue(z.preis);
    FloatSpinEditExDepotVerkaufGV->setValue(z.gv);
    // The colour is taken from the field after it was set, so it follows the value the field holds
    // rather than the raw result.
    setzeTextfarbe(FloatSpinEditExDepotVerkaufGV, vorzeichenfarbe(FloatSpinEditExDepotVerkaufGV->value()));
    // Without purchase cost there is no per cent: the field stays empty.
    if (z.gvp)
        FloatSpinEditExDepotVerkaufGVP->setValue(*z.gvp);
    else
        FloatSpinEditExDepotVerkaufGVP->clear();
    // Set in both cases, also after clearing, so the field does not keep the colour of an earlier
    // gain or loss.
    setzeTextfarbe(FloatSpinEditExDepotVerkaufGVP, vorzeichenfarbe(FloatSpinEditExDepotVerkaufGVP->value()));
}

// Shows the message, then selects the field that the error concerns. It is used for the check
// before saving and for refusals from the booking.
void TForm_DepotVerkauf::ablehnen(Eingabefehler fehler) {
    Prompts::info(this, verkaufMeldungstitel(), eingabefehlerText(fehler));
    switch (fehler) {
    case Eingabefehler::StueckNichtPositiv:
    case Eingabefehler::StueckUeberBestand:
        FloatSpinEditExDepotVerkaufStueck->setValue(0);
        // Price and gain are recomputed for quantity 0, so they no longer show the result of the
        // refused quantity.
        neuRechnen();
        fokusMitAuswahl(FloatSpinEditExDepotVerkaufStueck);
        break;
    // Rate, fee and taxes keep the refused entry and are only selected, so the user can correct it
    // or type over it.
    case Eingabefehler::KursAusserhalb:
        fokusMitAuswahl(FloatSpinEditExDepotVerkaufKurs);
        break;
    case Eingabefehler::GebuehrAusserhalb:
        fokusMitAuswahl(FloatSpinEditExDepotVerkaufGebuehr);
        break;
    case Eingabefehler::SteuernAusserhalb:
        fokusMitAuswahl(FloatSpinEditExDepotVerkaufSteuern);
        break;
    default: // the quantity, or figures that follow from it
        fokusMitAuswahl(FloatSpinEditExDepotVerkaufStueck);
        break;
    }
}

// The order is date, quantity, collecting, booking. Each failed check ends the slot before
// anything is written.
void TForm_DepotVerkauf::BitBtnDepotVerkaufSpeichernClick() {
    if (!datumPruefen(DateTimePicker, verkaufMeldungstitel()))
        return;
    const QString typ = EditDepotVerkaufTyp->text();
    // This check sees only the quantity and the type, not the available quantity; a quantity above
    // the holding can still come back from the booking as StueckUeberBestand.
    if (const Eingabefehler f = verkaufPruefen(FloatSpinEditExDepotVerkaufStueck->value(), typ);
        f != Eingabefehler::Keiner) {
        ablehnen(f);
        return;
    }
    Verkauf v;
    // Fills the base part of the Verkauf only; its own members follow below.
    static_cast<PositionsKopf&>(v) = positionsKopf(LabelID, DateTimePicker, EditDepotVerkaufBroker,
                                                   EditDepotVerkaufWertpapier, EditDepotVerkaufISIN, typ);
    v.stueck = FloatSpinEditExDepotVerkaufStueck->value();
    v.kurs = FloatSpinEditExDepotVerkaufKurs->value();
    v.preis = FloatSpinEditExDepotVerkaufPreis->value();
    v.gebuehr = FloatSpinEditExDepotVerkaufGebuehr->value();
    v.steuern = FloatSpinEditExDepotVerkaufSteuern->value();
    v.gv = FloatSpinEditExDepotVerkaufGV->value();
    v.gvp = FloatSpinEditExDepotVerkaufGVP->value();
    // The holding and purchase rate as shown in the dialog go along, since they are what the sale
    // figures were based on.
    v.verfuegbar = FloatSpinEditExDepotVerkaufStueckVerfuegbar->value();
    v.kaufkurs = FloatSpinEditExDepotVerkaufKaufkurs->value();
    // The write refers to the local v, so it has to be run within this call.
    speichernUndSchliessen(
        this, [&] { return DepotVerkaufBuchen(m_session.db(), v); },
        [this](const VerkaufErgebnis& ergebnis) {
            switch (ergebnis.fehler) {
            case Eingabefehler::StueckUeberBestand:
            case Eingabefehler::BestandGeaendert:
                // Another window changed the position: show what it holds now, so the
                // figures are recomputed from it before the user saves again.
                FloatSpinEditExDepotVerkaufStueckVerfuegbar->setValue(ergebnis.verfuegbar);
                // Both cases need the new holding and rate in the fields first, because the
                // recomputation that follows, here or in ablehnen, reads them from there.
                FloatSpinEditExDepotVerkaufKaufkurs->setValue(ergebnis.kaufkurs);
                // A changed position keeps the typed quantity and recomputes around it. A quantity
                // above the holding leaves the switch instead and is reset by ablehnen: with 8
                // typed and 5 left, 5 is shown as available and Stück becomes 0.
                if (ergebnis.fehler == Eingabefehler::BestandGeaendert) {
                    neuRechnen();
                    Prompts::info(this, verkaufMeldungstitel(), eingabefehlerText(ergebnis.fehler));
                    fokusMitAuswahl(FloatSpinEditExDepotVerkaufStueck);
                    return;
                }
                break;
            // No entry can repair a missing position, so this case bypasses ablehnen and passes
            // the save button on with the error.
            case Eingabefehler::PositionFehlt:
                speichernGesperrt(this, BitBtnDepotVerkaufSpeichern, verkaufMeldungstitel(), ergebnis.fehler);
                return;
            default:
                break;
            }
            ablehnen(ergebnis.fehler);
        });
}

} // namespace ww

/*
 * Edits the values of one existing depot position. The constructor copies the position into the
 * fields and only then connects the handlers that react to leaving them, so opening the dialog
 * recalculates nothing. Leaving the security refreshes ISIN, type and the decimals of the
 * quantity; leaving the rate or the quantity refreshes the price. Saving gathers everything into a
 * PositionAenderung, checks it, and has positionBearbeiten store it. Errors from either step go to
 * ablehnen, except a missing position, which is handled apart.
 */
#include "dialogs/TForm_DepotEdit.h"

#include "buch/Session.h"
#include "common/Formats.h"
#include "depot/Kauf.h"
#include "depot/PositionBearbeiten.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Guard.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_DepotEdit::TForm_DepotEdit(Session& session, const DepotPosition& position, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_DepotEdit"), positionMeldungstitel(), parent), m_session(session),
      m_isinAlt(position.isin), m_brokerAlt(position.broker) {
    festeGroesse();

    DBLookupComboBoxDepotEditBroker = new QComboBox(this);
    DBLookupComboBoxDepotEditBroker->setObjectName(QStringLiteral("DBLookupComboBoxDepotEditBroker"));
    DBLookupComboBoxDepotEditBroker->setMinimumWidth(300);
    // The entries have to be in the list before waehleEintrag can pick the broker of the position
    // from them.
    guarded(this, [this] { DBLookupComboBoxDepotEditBroker->addItems(brokerNamen(m_session.db())); });
    waehleEintrag(DBLookupComboBoxDepotEditBroker, position.broker);
    addRow(QStringLiteral("Broker:"), DBLookupComboBoxDepotEditBroker);

    DBLookupComboBoxDepotEditWertpapier = new QComboBox(this);
    DBLookupComboBoxDepotEditWertpapier->setObjectName(QStringLiteral("DBLookupComboBoxDepotEditWertpapier"));
    mitVervollstaendigung(DBLookupComboBoxDepotEditWertpapier);
    guarded(this, [this] {
        for (const Wertpapier& wp : wertpapierListe(m_session.db()))
            DBLookupComboBoxDepotEditWertpapier->addItem(wp.name);
    });
    // The search takes the whole name and respects case. Without a match findText returns -1,
    // which leaves no entry selected.
    DBLookupComboBoxDepotEditWertpapier->setCurrentIndex(DBLookupComboBoxDepotEditWertpapier->findText(
        position.wertpapier, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Comes after setCurrentIndex, which overwrites the edit text. A position whose security is
    // not in the list would otherwise open with an empty name.
    DBLookupComboBoxDepotEditWertpapier->setEditText(position.wertpapier);
    addRow(QStringLiteral("Wertpapier:"), DBLookupComboBoxDepotEditWertpapier);

    EditDepotEditISIN = anzeigeZeile("EditDepotEditISIN", QStringLiteral("ISIN:"), position.isin, false);
    EditDepotEditTyp = anzeigeZeile("EditDepotEditTyp", QStringLiteral("Typ:"), position.typ, false);

    // The number of decimals depends on the type and is set before the quantity is filled in
    // further down.
    FloatSpinEditExDepotEditStueck = new DecimalEdit(QStringLiteral("FloatSpinEditExDepotEditStueck"),
                                                     quantityDecimals(position.typ), this);
    einheit(FloatSpinEditExDepotEditStueck, QStringLiteral("Stück:"), QString());
    FloatSpinEditExDepotEditKurs = new DecimalEdit(QStringLiteral("FloatSpinEditExDepotEditKurs"), 4, this);
    einheit(FloatSpinEditExDepotEditKurs, QStringLiteral("Kurs:"), QStringLiteral("€"));
    FloatSpinEditExDepotEditPreis = new DecimalEdit(QStringLiteral("FloatSpinEditExDepotEditPreis"), 2, this);
    // The price follows from quantity and rate, so the user changes it only through those two
    // fields.
    nurLesen(FloatSpinEditExDepotEditPreis);
    einheit(FloatSpinEditExDepotEditPreis, QStringLiteral("Preis:"), QStringLiteral("€"));

    auto* warnung = new QLabel(
        QStringLiteral("Änderungen an einer Position\nändern nicht den Kauf/Verkauf\nim Orderbuch!"), this);
    warnung->setObjectName(QStringLiteral("LabelWarnung"));
    warnung->setAlignment(Qt::AlignCenter);
    warnung->setStyleSheet(QStringLiteral("QLabel { color: #ff0000; }"));
    form()->addRow(QString(), warnung);

    // The hidden label carries the row id: it is written as text here and read back with
    // toLongLong when saving. Its text must therefore stay a plain number.
    LabelID = new QLabel(QString::number(position.id), this);
    LabelID->setObjectName(QStringLiteral("LabelID"));
    LabelID->hide();

    BitBtnDepotEditSpeichern = saveButton(QStringLiteral("BitBtnDepotEditSpeichern"));
    BitBtnDepotEditAbbrechen = closeButton(QStringLiteral("BitBtnDepotEditAbbrechen"));
    connect(BitBtnDepotEditAbbrechen, &QPushButton::clicked, this,
            &TForm_DepotEdit::BitBtnDepotEditAbbrechenClick);

    // The stored price is shown as it is, even if it differs from quantity times rate. It is
    // replaced only once FloatSpinEditExDepotEditStueckExit runs, directly or through the handler
    // for the rate.
    FloatSpinEditExDepotEditStueck->setValue(position.stueck);
    FloatSpinEditExDepotEditKurs->setValue(position.kaufkurs);
    FloatSpinEditExDepotEditPreis->setValue(position.kaufpreis);

    connect(BitBtnDepotEditSpeichern, &QPushButton::clicked, this,
            &TForm_DepotEdit::BitBtnDepotEditSpeichernClick);
    beimVerlassen(DBLookupComboBoxDepotEditWertpapier, this,
                  [this] { DBLookupComboBoxDepotEditWertpapierExit(); });
    // A name picked from the list is looked up at once as well.
    connect(DBLookupComboBoxDepotEditWertpapier, &QComboBox::textActivated, this,
            &TForm_DepotEdit::DBLookupComboBoxDepotEditWertpapierExit);
    beimVerlassen(FloatSpinEditExDepotEditKurs, this, [this] { FloatSpinEditExDepotEditKursExit(); });
    beimVerlassen(FloatSpinEditExDepotEditStueck, this, [this] { FloatSpinEditExDepotEditStueckExit(); });
    FloatSpinEditExDepotEditStueck->setFocus();
}

// Adds one row made of caption, number field and unit. The caption is a label of its own so that
// beschriften can link it to the field itself, while the row holds what mitEinheit returns. The
// quantity passes an empty unit.
void TForm_DepotEdit::einheit(DecimalEdit* field, const QString& label, const QString& unit) {
    field->setMinimumWidth(150);
    auto* caption = new QLabel(label, this);
    beschriften(caption, field);
    form()->addRow(caption, mitEinheit(field, unit));
}

void TForm_DepotEdit::DBLookupComboBoxDepotEditWertpapierExit() {
    const QString name = DBLookupComboBoxDepotEditWertpapier->currentText();
    if (name.isEmpty()) {
        EditDepotEditISIN->clear();
        EditDepotEditTyp->clear();
    } else {
        // Only a match overwrites ISIN and type. A position whose security is not in the master
        // data thus keeps its own values when the field is merely passed through.
        guarded(this, [&] {
            if (const auto stamm = wertpapierNachName(m_session.db(), name)) {
                EditDepotEditISIN->setText(stamm->isin);
                EditDepotEditTyp->setText(stamm->typ);
            }
        });
    }
    // Puts the name back exactly as it was read at the start. This cannot start the handler again
    // through textActivated, which Qt sends only when the user picks an entry.
    DBLookupComboBoxDepotEditWertpapier->setEditText(name);
    // Last, because it reads the type that the lookup may just have changed. An empty name has
    // cleared the type by now, so the decimals are then those for an empty type.
    FloatSpinEditExDepotEditStueck->setDecimals(quantityDecimals(EditDepotEditTyp->text()));
}

void TForm_DepotEdit::FloatSpinEditExDepotEditKursExit() {
    // The corrected rate goes back into the field first, since the call below takes the rate from
    // there. An entry of -12.5 is thus 12.5 before the price is worked out.
    FloatSpinEditExDepotEditKurs->setValue(kursNachEingabe(FloatSpinEditExDepotEditKurs->value()));
    FloatSpinEditExDepotEditStueckExit();
}

void TForm_DepotEdit::FloatSpinEditExDepotEditStueckExit() {
    // All inputs come from the fields and not from the position the dialog was opened with, so the
    // type is the one last looked up.
    FloatSpinEditExDepotEditPreis->setValue(kaufPreis(FloatSpinEditExDepotEditStueck->value(),
                                                      FloatSpinEditExDepotEditKurs->value(),
                                                      EditDepotEditTyp->text()));
}

// Shows the message for the error and then moves the focus to the field where the user can correct
// it.
void TForm_DepotEdit::ablehnen(Eingabefehler fehler) {
    Prompts::info(this, positionMeldungstitel(), eingabefehlerText(fehler));
    switch (fehler) {
    case Eingabefehler::KeinWertpapier:
        // KeinWertpapier is used for a missing broker as well, so the broker field decides. If
        // both are empty, the focus goes to the broker first; with a broker chosen, it goes to the
        // security.
        if (DBLookupComboBoxDepotEditBroker->currentText().isEmpty())
            DBLookupComboBoxDepotEditBroker->setFocus();
        else
            DBLookupComboBoxDepotEditWertpapier->setFocus();
        break;
    case Eingabefehler::StueckNichtPositiv:
        // Resets the rejected quantity, so an entry of -5 becomes 0. The price is not touched
        // here; it follows when the field is left.
        FloatSpinEditExDepotEditStueck->setValue(0);
        fokusMitAuswahl(FloatSpinEditExDepotEditStueck);
        break;
    case Eingabefehler::KursAusserhalb:
        fokusMitAuswahl(FloatSpinEditExDepotEditKurs);
        break;
    default: // the quantity, or the price that follows from it
        fokusMitAuswahl(FloatSpinEditExDepotEditStueck);
        break;
    }
}

void TForm_DepotEdit::BitBtnDepotEditSpeichernClick() {
    PositionAenderung p;
    p.positionId = LabelID->text().toLongLong();
    // ISIN and broker from the time of opening identify the position. The fields may hold new
    // values by now and would no longer name the old row.
    p.isinAlt = m_isinAlt;
    p.brokerAlt = m_brokerAlt;
    p.broker = DBLookupComboBoxDepotEditBroker->currentText();
    p.wertpapier = DBLookupComboBoxDepotEditWertpapier->currentText();
    p.isin = EditDepotEditISIN->text();
    p.typ = EditDepotEditTyp->text();
    p.stueck = FloatSpinEditExDepotEditStueck->value();
    p.kaufkurs = FloatSpinEditExDepotEditKurs->value();
    // Stored as the price field shows it; saving does not recompute it.
    p.kaufpreis = FloatSpinEditExDepotEditPreis->value();
    // Rate and price are not passed to this check, so an error about them can only come from
    // positionBearbeiten, through the error handler below.
    if (const Eingabefehler f = positionPruefen(p.broker, p.wertpapier, p.stueck, p.typ);
        f != Eingabefehler::Keiner) {
        ablehnen(f);
        return;
    }
    speichernUndSchliessen(
        this, [&] { return positionBearbeiten(m_session.db(), p); },
        [this](Eingabefehler fehler) {
            // No entry in the fields can cure a position that is gone, so this case does not send
            // the user back to a field. The save button is passed along instead.
            if (fehler == Eingabefehler::PositionFehlt)
                speichernGesperrt(this, BitBtnDepotEditSpeichern, positionMeldungstitel(), fehler);
            else
                ablehnen(fehler);
        });
}

} // namespace ww

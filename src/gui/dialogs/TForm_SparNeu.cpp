/*
 * Collects the fields of a new savings plan and has them stored. The constructor wires the
 * inherited controls and presets the date, broker, day and interval; after that control waits for
 * the buttons and the security box. Saving checks the date, copies the fields into a
 * SparplanEingabe and hands it to sparplanAnlegen(), whose result carries a refusal back to
 * ablehnen().
 */
#include "dialogs/TForm_SparNeu.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "savings/SparplanBefehle.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_SparNeu::TForm_SparNeu(Session& session, QWidget* parent)
    : SparDialog(session, QStringLiteral("SparNeu"), QStringLiteral("Sparplan anlegen"),
                 QStringLiteral("DateTimePicker"), true, parent) {
    baueKnoepfe();
    connect(m_speichern, &QPushButton::clicked, this, &TForm_SparNeu::BitBtnSparNeuSpeichernClick);
    connect(m_schliessen, &QPushButton::clicked, this, &TForm_SparNeu::BitBtnSparNeuAbbrechenClick);
    beimVerlassen(m_wertpapier, this, [this] { DBLookupComboBoxSparNeuWertpapierExit(); });
    // A name picked from the list is looked up at once as well.
    connect(m_wertpapier, &QComboBox::textActivated, this,
            &TForm_SparNeu::DBLookupComboBoxSparNeuWertpapierExit);
    setzeDatum(m_datum, Clock::today());
    waehleEintrag(m_broker, m_session.standardBroker);
    waehleTagUndIntervall(QStringLiteral(" 01."), QStringLiteral("monatlich"));
    m_wertpapier->setFocus();
}

void TForm_SparNeu::speichern() {
    // A refused date ends the save before the other fields are read, and the dialog stays open
    // with what was typed.
    if (!datumPruefen(m_datum, titel()))
        return;
    SparplanEingabe e;
    e.wp = m_wertpapier->currentText();
    e.typ = m_typ->text();
    e.isin = m_isin->text();
    e.betrag = m_betrag->value();
    e.intervall = m_intervall->currentText();
    e.datumNeu = m_datum->date();
    e.tag = m_tag->currentText();
    e.broker = m_broker->currentText();
    // The write captures e by reference, so it has to run before speichern() returns.
    speichernUndSchliessen(
        this, [&] { return sparplanAnlegen(m_session.db(), e); },
        [this](const SparplanAnlegenErgebnis& ergebnis) { ablehnen(ergebnis.fehler); });
}

} // namespace ww

/*
 * Reactivates an existing savings plan from the fields of the shared dialog. The constructor keeps
 * the plan's id and shows the plan's values; saving checks the date and passes the id with the
 * edited values to sparplanAktivieren(), and a refusal goes to ablehnen().
 */
#include "dialogs/TForm_SparResume.h"

#include "buch/Session.h"
#include "common/Clock.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "savings/Sparplan.h"
#include "savings/SparplanBefehle.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace ww {

TForm_SparResume::TForm_SparResume(Session& session, const Sparplan& plan, QWidget* parent)
    : SparDialog(session, QStringLiteral("SparResume"), QStringLiteral("Sparplan aktivieren"),
                 QStringLiteral("DateTimePicker"), false, parent),
      m_id(plan.id) {
    baueKnoepfe();
    connect(m_speichern, &QPushButton::clicked, this, &TForm_SparResume::BitBtnSparResumeSpeichernClick);
    connect(m_schliessen, &QPushButton::clicked, this, &TForm_SparResume::BitBtnSparResumeAbbrechenClick);
    setzeDatum(m_datum, Clock::today());
    zeigePlan(plan);
}

void TForm_SparResume::speichern() {
    if (!datumPruefen(m_datum, titel()))
        return;
    speichernUndSchliessen(
        this,
        [&] {
            // m_id picks the plan; the other values are read from the fields at this moment, not
            // from the plan given to the constructor.
            return sparplanAktivieren(m_session.db(), m_id, m_betrag->value(), m_intervall->currentText(),
                                      m_tag->currentText(), m_datum->date());
        },
        [this](SparFehler fehler) { ablehnen(fehler); });
}

} // namespace ww

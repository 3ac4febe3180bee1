/*
 * Lists the recorded changes of the database and lets the user undo back to a chosen one or empty
 * the history. laden() reads the entries into the table model, restores a selection and updates
 * the buttons; it runs at construction and again after an undo or emptying has been attempted.
 * Both actions ask for confirmation, run the core call through the error handler and report a
 * refused result as a message. The selected row decides whether undoing is offered, and a
 * read-only database disables both actions.
 */
#include "dialogs/TForm_Aenderungsverlauf.h"

#include "common/Formats.h"
#include "db/Database.h"
#include "Guard.h"
#include "Prompts.h"
#include "undo/Rueckgaengig.h"
#include "undo/VerlaufLeeren.h"
#include "widgets/BusyCursor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>

#include <utility>

namespace ww {

namespace {
const QString kTitel = QStringLiteral("Änderungsverlauf");
// The values are the column positions, and AV_Anzahl, being last, is their number: 0, 1 and 2 give
// 3. A new column goes before it and needs its branch in headerData() and data().
enum Spalte { AV_Zeit, AV_Was, AV_Zeilen, AV_Anzahl };
} // namespace

// The history's lines as the table shows them; formatted only when asked.
class AenderungenModel final : public QAbstractTableModel {
public:
    explicit AenderungenModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The reset makes attached views drop their current row and selection, and replacing the
    // vector ends the life of pointers into the old entries. Callers therefore save the row first
    // and fetch entries anew afterwards.
    void setzen(QVector<AenderungsEintrag> eintraege) {
        beginResetModel();
        m_eintraege = std::move(eintraege);
        endResetModel();
    }
    const QVector<AenderungsEintrag>& eintraege() const { return m_eintraege; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no child rows, so a valid parent must report 0; the same holds for the
        // columns.
        return parent.isValid() ? 0 : int(m_eintraege.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : AV_Anzahl;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case AV_Zeit:
            return QStringLiteral("Zeit");
        case AV_Was:
            return QStringLiteral("Was");
        case AV_Zeilen:
            return QStringLiteral("Zeilen");
        }
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_eintraege.size())
            return {};
        const AenderungsEintrag& e = m_eintraege[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case AV_Zeit:
                return formatOrderDateTime(e.zeit);
            case AV_Was:
                // An undone change stays in the list and is marked twice, by this suffix and by
                // the disabled text colour below.
                return e.rueckgaengig ? e.beschreibung + QStringLiteral(" (rückgängig)") : e.beschreibung;
            case AV_Zeilen:
                return formatNumber(double(e.zeilen), 0, true);
            }
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(index.column() == AV_Zeilen ? Qt::AlignRight | Qt::AlignVCenter
                                                                   : Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (e.rueckgaengig)
                return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
            // An empty value leaves the colour to the view's own default.
            return {};
        case Qt::UserRole:
            return e.id;
        }
        return {};
    }

private:
    QVector<AenderungsEintrag> m_eintraege;
};

TForm_Aenderungsverlauf::TForm_Aenderungsverlauf(Database& db, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_Aenderungsverlauf"), kTitel, parent), m_db(db) {
    m_model = new AenderungenModel(this);
    StringGridAenderungen = new QTableView(this);
    StringGridAenderungen->setObjectName(QStringLiteral("StringGridAenderungen"));
    StringGridAenderungen->setAccessibleName(kTitel);
    // Has to precede the header and selection code below: the column to stretch exists only once
    // the model is set, and setModel() gives the view a new selection model, so an earlier
    // connection would hang on the old one.
    StringGridAenderungen->setModel(m_model);
    StringGridAenderungen->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridAenderungen->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridAenderungen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridAenderungen->verticalHeader()->hide();
    StringGridAenderungen->horizontalHeader()->setSectionResizeMode(AV_Was, QHeaderView::Stretch);
    StringGridAenderungen->setMinimumSize(640, 360);
    // A row made of one widget spans both form columns, so the table gets the full width without a
    // caption.
    form()->addRow(StringGridAenderungen);

    // saveButton() is used for its place in the button strip and for not reacting to Enter; its
    // text is replaced right away.
    BitBtnAenderungenBisHierher = saveButton(QStringLiteral("BitBtnAenderungenBisHierher"));
    BitBtnAenderungenBisHierher->setText(QStringLiteral("Bis hierher rückgängig machen"));
    connect(BitBtnAenderungenBisHierher, &QPushButton::clicked, this,
            &TForm_Aenderungsverlauf::BitBtnAenderungenBisHierherClick);
    BitBtnAenderungenLeeren = saveButton(QStringLiteral("BitBtnAenderungenLeeren"));
    BitBtnAenderungenLeeren->setText(QStringLiteral("Änderungsverlauf leeren"));
    connect(BitBtnAenderungenLeeren, &QPushButton::clicked, this,
            &TForm_Aenderungsverlauf::BitBtnAenderungenLeerenClick);
    BitBtnAenderungenSchliessen = closeButton(QStringLiteral("BitBtnAenderungenSchliessen"));
    connect(BitBtnAenderungenSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(StringGridAenderungen->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TForm_Aenderungsverlauf::knopfPruefen);
    laden();
}

void TForm_Aenderungsverlauf::laden() {
    // Read before the reset clears the current index; -1 if no row was current.
    const int zeile = StringGridAenderungen->currentIndex().row();
    QVector<AenderungsEintrag> eintraege;
    // A failed read leaves the list empty, so the table is cleared and both action buttons end up
    // disabled.
    guarded(this, [&] { eintraege = aenderungen(m_db); });
    m_model->setzen(std::move(eintraege));
    StringGridAenderungen->resizeColumnToContents(AV_Zeit);
    StringGridAenderungen->resizeColumnToContents(AV_Zeilen);
    if (m_model->rowCount() > 0)
        StringGridAenderungen->selectRow(qBound(0, zeile, m_model->rowCount() - 1));
    // Called directly because a model reset clears the selection without signalling a row change,
    // and an empty list selects nothing afterwards.
    knopfPruefen();
}

// Returns null when no row is current or the current change is already undone. The pointer leads
// into the model's vector and is valid only until the next laden().
const AenderungsEintrag* TForm_Aenderungsverlauf::gewaehlt() const {
    const int zeile = StringGridAenderungen->currentIndex().row();
    const QVector<AenderungsEintrag>& eintraege = m_model->eintraege();
    if (zeile < 0 || zeile >= eintraege.size() || eintraege[zeile].rueckgaengig)
        return nullptr;
    return &eintraege[zeile];
}

void TForm_Aenderungsverlauf::knopfPruefen() {
    BitBtnAenderungenBisHierher->setEnabled(!m_db.readOnly() && gewaehlt());
    // Undone entries count here too, so a history made up only of undone changes can still be
    // emptied.
    BitBtnAenderungenLeeren->setEnabled(!m_db.readOnly() && m_model->rowCount() > 0);
}

void TForm_Aenderungsverlauf::BitBtnAenderungenBisHierherClick() {
    const AenderungsEintrag* eintrag = gewaehlt();
    if (!eintrag || m_db.readOnly())
        return;
    // The chosen change and every later one not yet undone.
    int anzahl = 0;
    // Each matching entry adds 1: with changes 5 to 8, of which 7 is undone, choosing 6 counts 6
    // and 8 and the question names 2. The chosen entry is not undone and counts itself, so the
    // number is at least 1.
    for (const AenderungsEintrag& e : m_model->eintraege())
        anzahl += !e.rueckgaengig && e.id >= eintrag->id;
    const QString frage =
        anzahl == 1
            ? QStringLiteral("Damit wird 1 Änderung rückgängig gemacht. Fortfahren?")
            : QStringLiteral("Damit werden %1 Änderungen rückgängig gemacht. Fortfahren?").arg(anzahl);
    if (!Prompts::ask(this, kTitel, frage))
        return;
    UndoErgebnis ergebnis;
    const qint64 id = eintrag->id;
    // If the call fails, the error handler has dealt with it and the table stays as it was.
    if (!guarded(this, [&] { ergebnis = bisHierherRueckgaengig(m_db, id); }))
        return;
    // A refused undo is reported and the list is still reloaded, so the table shows the current
    // state. m_geaendert is set only after a completed undo, and a later refusal does not clear
    // it.
    if (ergebnis.status != UndoStatus::Erledigt)
        Prompts::error(this, QStringLiteral("Wertwacht"), undoMeldung(ergebnis));
    else
        m_geaendert = true;
    laden();
}

void TForm_Aenderungsverlauf::BitBtnAenderungenLeerenClick() {
    // Counts all rows, undone ones included, because emptying removes their entries as well; the
    // undo question counts only what it will reverse.
    const int anzahl = m_model->rowCount();
    if (anzahl == 0 || m_db.readOnly())
        return;
    const QString frage =
        QStringLiteral(
            "Damit wird der Änderungsverlauf geleert (%1); danach kann nichts davon rückgängig gemacht "
            "oder wiederholt werden. Die Datei wird dabei verdichtet, so dass frühere Werte nicht mehr "
            "in ihr stehen. Fortfahren?")
            .arg(anzahl == 1 ? QStringLiteral("1 Änderung")
                             : QStringLiteral("%1 Änderungen").arg(formatNumber(anzahl, 0)));
    if (!Prompts::ask(this, kTitel, frage))
        return;
    LeerenErgebnis ergebnis;
    // Separates a call that failed, where ergebnis still holds its initial value and says nothing,
    // from one that ran and refused. Only the latter gets the message below.
    bool gelaufen = false;
    {
        // The inner block ends the busy cursor before a refusal is shown, so the message box
        // appears with the normal pointer.
        const BusyCursor busy; // the compaction rewrites the whole file
        gelaufen = guarded(this, [&] { ergebnis = verlaufLeeren(m_db); });
    }
    if (gelaufen && ergebnis.status != LeerenStatus::Erledigt)
        Prompts::error(this, QStringLiteral("Wertwacht"), leerenMeldung(ergebnis));
    // Runs after a failure as well, so the table and the buttons follow what the database holds
    // now.
    laden();
}

} // namespace ww

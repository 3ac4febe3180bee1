/*
 * Asks for a single value of a depot row and stores it on OK. The base class builds the window and
 * holds the row id, while each of the two derived dialogs connects the button to its own write,
 * setAktuellerKurs or setStopLoss. The caller has to set the id before OK is pressed, because the
 * write reads it at that moment.
 */
#include "dialogs/TForm_DepotWertEingabe.h"

#include "depot/DepotRows.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/Speichern.h"
#include "Prompts.h"
#include "widgets/DecimalEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

// Leaves the OK button unconnected; the derived class has to do that. The size is fixed last, when
// the layout holds all its widgets and sizeHint covers them.
DepotWertEingabe::DepotWertEingabe(Database& db, const QString& objectName, const QString& caption,
                                   const QString& fieldName, const QString& buttonName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint),
      m_db(db) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Kurs:"), this);
    m_field = new DecimalEdit(fieldName, 4, this);
    m_field->setMinimumWidth(120);
    beschriften(label, m_field);
    row->addWidget(label);
    row->addWidget(m_field);
    row->addWidget(new QLabel(QStringLiteral("€"), this));
    layout->addLayout(row);
    LabelID = new QLabel(this);
    LabelID->setObjectName(QStringLiteral("LabelID"));
    LabelID->hide();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(buttonName);
    m_ok->setDefault(true);
    layout->addWidget(m_ok, 0, Qt::AlignRight);
    setFixedSize(sizeHint());
}

void DepotWertEingabe::setId(qint64 id) {
    LabelID->setText(QString::number(id));
}

// The hidden label is the only store of the id. Before setId has run, its text is no number and
// the result is 0.
qint64 DepotWertEingabe::id() const {
    return LabelID->text().toLongLong();
}

// On a refusal the dialog stays open with the entry selected for correction.
void DepotWertEingabe::speichern(const std::function<Eingabefehler()>& schreiben) {
    speichernUndSchliessen(this, schreiben, [this](Eingabefehler fehler) {
        Prompts::info(this, QStringLiteral("Wertwacht"), eingabefehlerText(fehler));
        fokusMitAuswahl(m_field);
    });
}

// An entry of -12.5 gives 12.5. The field itself is not changed.
double DepotWertEingabe::enteredValue() const {
    const double v = m_field->value();
    return v < 0 ? -v : v;
}

TForm_DepotKurseingabe::TForm_DepotKurseingabe(Database& db, QWidget* parent)
    : DepotWertEingabe(db, QStringLiteral("Form_DepotKurseingabe"), QStringLiteral("Kurs eingeben"),
                       QStringLiteral("FloatSpinEditExDepotKurseingabe"),
                       QStringLiteral("BitBtnDepotKurseingabe"), parent) {
    connect(okButton(), &QPushButton::clicked, this, &TForm_DepotKurseingabe::BitBtnDepotKurseingabeClick);
}

void TForm_DepotKurseingabe::BitBtnDepotKurseingabeClick() {
    // The id and the value are read when the write runs, not when the dialog is built.
    speichern([this] { return setAktuellerKurs(db(), id(), enteredValue()); });
}

TForm_DepotSLeingabe::TForm_DepotSLeingabe(Database& db, QWidget* parent)
    : DepotWertEingabe(db, QStringLiteral("Form_DepotSLeingabe"), QStringLiteral("SL eingeben"),
                       QStringLiteral("FloatSpinEditExDepotSLeingabe"),
                       QStringLiteral("BitBtnDepotSLeingabe"), parent) {
    connect(okButton(), &QPushButton::clicked, this, &TForm_DepotSLeingabe::BitBtnDepotSLeingabeClick);
    field()->setFocus();
}

void TForm_DepotSLeingabe::BitBtnDepotSLeingabeClick() {
    speichern([this] { return setStopLoss(db(), id(), enteredValue()); });
}

} // namespace ww

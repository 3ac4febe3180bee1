/*
 * Lists the brokers in a small grid and lets the user add one, delete one or tick the standard.
 * Each of these writes to the database first and then calls fill, which reads the list again, so
 * the grid shows what is stored rather than what was clicked. fill also refreshes the session's
 * standard broker, and deleting relies on that. Buttons and context menu lead to the same slots.
 */
#include "pages/BrokerPanel.h"

#include "buch/Session.h"
#include "common/Meldungen.h"
#include "dialogs/TForm_BrokerNeu.h"
#include "Guard.h"
#include "models/WertpapierModel.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "widgets/Appearance.h"
#include "widgets/Grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

namespace {
const int kMaxHeight = 144;
} // namespace

BrokerPanel::BrokerPanel(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Broker / Konten"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    head->addWidget(caption);
    head->addStretch();
    BitBtnBrokerLoeschen = new QPushButton(QStringLiteral("Löschen"), this);
    BitBtnBrokerLoeschen->setObjectName(QStringLiteral("BitBtnBrokerLoeschen"));
    BitBtnBrokerNeu = new QPushButton(QStringLiteral("Neu"), this);
    BitBtnBrokerNeu->setObjectName(QStringLiteral("BitBtnBrokerNeu"));
    head->addWidget(BitBtnBrokerLoeschen);
    head->addWidget(BitBtnBrokerNeu);
    layout->addLayout(head);

    m_model = new BrokerModel;
    StringGridBroker = new Grid(QStringLiteral("StringGridBroker"), m_model, kMaxHeight, this);
    StringGridBroker->setAccessibleName(QStringLiteral("Broker"));
    StringGridBroker->setColumnWidth(0, 70);
    StringGridBroker->horizontalHeader()->setStretchLastSection(true);
    // No cell opens an editor; the tick reaches the panel through checkToggled instead.
    StringGridBroker->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(StringGridBroker);

    PopupMenuBroker = new QMenu(this);
    PopupMenuBroker->setObjectName(QStringLiteral("PopupMenuBroker"));
    QAction* neu = PopupMenuBroker->addAction(QStringLiteral("Neu"));
    PopupMenuBroker->addSeparator();
    QAction* loeschen = PopupMenuBroker->addAction(QStringLiteral("Löschen"));
    StringGridBroker->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGridBroker, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // For a scrolling widget the position is relative to the viewport, not to the grid with
        // its headers, so it is mapped from there.
        PopupMenuBroker->popup(StringGridBroker->viewport()->mapToGlobal(pos));
    });
    connect(neu, &QAction::triggered, this, &BrokerPanel::BitBtnBrokerNeuClick);
    connect(loeschen, &QAction::triggered, this, &BrokerPanel::BitBtnBrokerLoeschenClick);
    connect(BitBtnBrokerNeu, &QPushButton::clicked, this, &BrokerPanel::BitBtnBrokerNeuClick);
    connect(BitBtnBrokerLoeschen, &QPushButton::clicked, this, &BrokerPanel::BitBtnBrokerLoeschenClick);
    connect(m_model, &GridModel::checkToggled, this, &BrokerPanel::StringGridBrokerCheckboxToggled);
}

void BrokerPanel::fill() {
    guarded(this, [this] {
        const int selected = StringGridBroker->selectedRow();
        m_model->setRecords([this] { return brokerListe(m_session.db()); });
        StringGridBroker->applyHeight(Appearance::instance().gridFactor());
        // Keeps the selection by row number, held within the new list: after deleting row 3 of
        // rows 0 to 3, row 2 is selected. With no earlier selection it is row 0, and an empty list
        // gives -1.
        StringGridBroker->selectGridRow(qMin(qMax(0, selected), m_model->rowCount() - 1));
        m_session.refreshStandardBroker();
    });
}

void BrokerPanel::zumAnlegen() {
    BitBtnBrokerNeu->setFocus(Qt::OtherFocusReason);
}

void BrokerPanel::BitBtnBrokerNeuClick() {
    {
        // The inner block destroys the dialog before the list is read again. Its result is not
        // looked at, so the list is refilled after a cancel too.
        TForm_BrokerNeu dialog(m_session.db(), window());
        dialog.exec();
    }
    fill();
    StringGridBroker->setFocus();
    Q_EMIT eigeneAenderungGezeigt();
}

void BrokerPanel::BitBtnBrokerLoeschenClick() {
    guarded(this, [this] {
        if (brokerListe(m_session.db()).isEmpty()) {
            Prompts::info(this, QStringLiteral("Wertwacht"), meldungKeinDatensatz());
            // Leaves only the lambda: the signal at the end is still emitted, but the focus is not
            // moved to the grid.
            return;
        }
        const int row = StringGridBroker->selectedRow();
        // Taken before the question is asked, so the broker deleted is the one selected at the
        // click. With no row selected the question is skipped.
        const qint64 id = StringGridBroker->selectedId();
        if (row >= 0 && Prompts::ask(this, QStringLiteral("Wertwacht"), frageWirklichLoeschen())) {
            brokerLoeschen(m_session.db(), id);
            // Must come before the test below, because fill brings standardBroker up to date; it
            // is empty when the deletion left no standard.
            fill();
            if (m_session.standardBroker.isEmpty())
                Prompts::info(this, QStringLiteral("Wertwacht"),
                              QStringLiteral("Bitte wählen Sie einen neuen Standard aus!"));
        }
        StringGridBroker->setFocus();
    });
    Q_EMIT eigeneAenderungGezeigt();
}

void BrokerPanel::StringGridBrokerCheckboxToggled(int row, int col, bool checked) {
    if (col != 0)
        return;
    const qint64 id = m_model->rowId(row);
    guarded(this, [&] { brokerStandardSetzen(m_session.db(), id, checked); });
    // Runs whether or not the change was stored, so a tick that could not be saved is replaced by
    // the stored state.
    fill();
    StringGridBroker->setFocus();
}

} // namespace ww

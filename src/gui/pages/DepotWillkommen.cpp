/*
 * Builds the greeting with a title, a short text and three buttons, and passes each button's click
 * on as a signal of its own. It carries out none of the three tasks and does not decide when it is
 * seen: DepotPage creates it hidden, and its reload shows or hides it.
 */
#include "pages/DepotWillkommen.h"

#include "demo/ErsterStart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

DepotWillkommen::DepotWillkommen(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelWillkommen"));
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("Willkommen"));
    auto* layout = new QVBoxLayout(this);
    auto* titel = new QLabel(QStringLiteral("Willkommen bei Wertwacht!"), this);
    titel->setObjectName(QStringLiteral("LabelWillkommen"));
    titel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    layout->addWidget(titel);
    auto* text = new QLabel(QStringLiteral("Dieses Depot ist noch leer. Legen Sie zuerst Ihren Broker an und "
                                           "buchen Sie dann mit „Kauf“ Ihre erste Position, übernehmen Sie "
                                           "ein bestehendes Depot aus einer CSV-Datei, oder sehen Sie sich "
                                           "in einem Beispieldepot mit erfundenen Werten um."),
                            this);
    text->setObjectName(QStringLiteral("LabelWillkommenText"));
    // Without wrapping, the text would stay on one line and force the whole page to that width.
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* row = new QHBoxLayout;
    // Appends to the row, so the calls below fix the order from left to right.
    const auto button = [this, row](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    BitBtnBrokerAnlegen = button(QStringLiteral("Broker anlegen"), "BitBtnBrokerAnlegen");
    BitBtnBeispieldepot = button(QStringLiteral("Beispieldepot öffnen"), "BitBtnBeispieldepot");
    BitBtnDepotImport = button(QStringLiteral("Depot aus CSV importieren"), "BitBtnDepotImport");
    row->addStretch();
    layout->addLayout(row);
    // The book's name comes from the constant, so a change of name reaches the tooltip too.
    BitBtnBeispieldepot->setToolTip(
        QStringLiteral("Öffnet das Buch „%1“ neben Ihrem; Ihr Buch bleibt, wie es ist, "
                       "und ist über „Datenbank“ wieder zu öffnen.")
            .arg(kBeispielbuch));

    // Signals connected directly to signals: clicked carries a bool, which is dropped because the
    // receiving signals take no argument.
    connect(BitBtnBrokerAnlegen, &QPushButton::clicked, this, &DepotWillkommen::brokerAnlegen);
    connect(BitBtnBeispieldepot, &QPushButton::clicked, this, &DepotWillkommen::beispieldepotOeffnen);
    connect(BitBtnDepotImport, &QPushButton::clicked, this, &DepotWillkommen::depotImportieren);
}

} // namespace ww

/*
 * Builds a window with the price chart of one security and a close button. The constructor puts
 * the chart in place, reads the split-adjusted prices and hands them over in one call;
 * kursverlaufZeigen runs the window modally.
 */
#include "dialogs/TForm_Kursverlauf.h"

#include "Guard.h"
#include "historie/KursSplits.h"
#include "widgets/VerlaufChart.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

TForm_Kursverlauf::TForm_Kursverlauf(Database& db, const QString& isin, const QString& wertpapier,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Kursverlauf"));
    setWindowTitle(QStringLiteral("Kursverlauf"));
    auto* layout = new QVBoxLayout(this);
    ChartKursverlauf = new VerlaufChart(QStringLiteral("Kursverlauf %1 (%2)").arg(wertpapier, isin),
                                        {QStringLiteral("Kurs")}, false, this);
    ChartKursverlauf->setObjectName(QStringLiteral("ChartKursverlauf"));
    layout->addWidget(ChartKursverlauf, 1);
    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* schliessen = knoepfe->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    schliessen->setObjectName(QStringLiteral("BitBtnKursverlaufSchliessen"));
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(knoepfe);
    resize(820, 460);

    // Declared outside the guarded lambda because zeigen runs after it in any case: when the read
    // fails, the chart is given an empty list and the window still opens.
    QVector<VerlaufChart::Punkt> punkte;
    guarded(this, [&] {
        // Prices before a split in the ratio of today's pieces: no jump at the split.
        for (const KursPunkt& k : splitbereinigterKursVerlauf(db, isin))
            punkte.append({k.datum, {k.kurs}});
    });
    ChartKursverlauf->zeigen(punkte);
}

void kursverlaufZeigen(QWidget* parent, Database& db, const QString& isin, const QString& wertpapier) {
    if (isin.isEmpty())
        return;
    TForm_Kursverlauf dialog(db, isin, wertpapier, parent);
    // exec blocks until the window is closed, so the dialog can live on the stack, and db has to
    // stay open that long.
    dialog.exec();
}

} // namespace ww

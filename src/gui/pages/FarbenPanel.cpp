/*
 * Lets the user pick the colour scheme of the tables and a colour for each security type, and
 * carries each choice to both the book and the shared Appearance object. Loading and choosing are
 * separate paths: applyStoredScheme() and loadTypeColours() only read the book, while the combo
 * box and swatch slots write to it and then emit eigeneAenderungGezeigt(). The map from type name
 * to swatch links the two.
 */
#include "pages/FarbenPanel.h"

#include "buch/Session.h"
#include "db/Schema.h"
#include "Guard.h"
#include "Prompts.h"
#include "widgets/Appearance.h"
#include "widgets/ColourSwatch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ww {

FarbenPanel::FarbenPanel(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* schemeBox = new QGroupBox(QStringLiteral("Farbschema Auswählen (Tabellen)"), this);
    auto* schemeLayout = new QVBoxLayout(schemeBox);
    ComboBoxFarbschema = new QComboBox(schemeBox);
    ComboBoxFarbschema->setObjectName(QStringLiteral("ComboBoxFarbschema"));
    ComboBoxFarbschema->setAccessibleName(schemeBox->title());
    for (const Farbschema& s : farbschemata())
        ComboBoxFarbschema->addItem(s.name);
    schemeLayout->addWidget(ComboBoxFarbschema);
    layout->addWidget(schemeBox);

    auto* typeBox = new QGroupBox(QStringLiteral("Individuelle Farben (Wertpapiertyp)"), this);
    auto* grid = new QGridLayout(typeBox);
    // The type name is the key into m_swatches and must match the text its handler passes to
    // chooseTypeColour(), which uses the swatch it finds without a test for null. A new type needs
    // a row here and a slot in the header.
    const struct {
        const char* typ;
        const char* label;
        const char* shape;
        void (FarbenPanel::*handler)();
    } swatches[] = {
        {"Aktie", "Aktie:", "ShapeAktie", &FarbenPanel::ShapeAktieMouseDown},
        {"Derivat", "Derivat:", "ShapeDerivat", &FarbenPanel::ShapeDerivatMouseDown},
        {"ETF", "ETF:", "ShapeETF", &FarbenPanel::ShapeETFMouseDown},
        {"ETP", "ETP:", "ShapeETP", &FarbenPanel::ShapeETPMouseDown},
        {"Fond", "Fond:", "ShapeFond", &FarbenPanel::ShapeFondMouseDown},
        {"Krypto", "Krypto:", "ShapeKrypto", &FarbenPanel::ShapeKryptoMouseDown},
        {"Wikifolio", "Wikifolio:", "ShapeWiki", &FarbenPanel::ShapeWikiMouseDown},
    };
    int row = 0;
    for (const auto& s : swatches) {
        auto* swatch = new ColourSwatch(QString::fromLatin1(s.shape), typeBox);
        auto* label = new QLabel(QString::fromLatin1(s.label), typeBox);
        label->setBuddy(swatch);
        swatch->setAccessibleName(label->text());
        grid->addWidget(label, row, 0);
        grid->addWidget(swatch, row, 1);
        ++row;
        m_swatches.insert(QString::fromLatin1(s.typ), swatch);
        connect(swatch, &ColourSwatch::pressed, this, s.handler);
    }
    grid->setColumnStretch(2, 1);
    layout->addWidget(typeBox);
    layout->addStretch();

    // activated is emitted for a choice by the user, not for setCurrentIndex(), so applying the
    // stored scheme does not trigger a write.
    connect(ComboBoxFarbschema, &QComboBox::activated, this, &FarbenPanel::ComboBoxFarbschemaChange);
}

void FarbenPanel::applyStoredScheme() {
    guarded(this, [this] {
        const QString stored = gespeichertesFarbschema(m_session.db());
        const int index = ComboBoxFarbschema->findText(stored);
        // findText() gives -1 for a name not in the list; the box then shows entry 0, although
        // that scheme is not applied.
        ComboBoxFarbschema->setCurrentIndex(index >= 0 ? index : 0);
        if (index < 0)
            return; // an unknown name keeps the scheme the grids have
        // The book holds this scheme already; storing it again would be a
        // write, which a book open for reading only refuses.
        schemaAnwenden();
    });
}

// Works from the text in the combo box, so the box must be set first. A name without a scheme
// changes nothing.
void FarbenPanel::schemaAnwenden() {
    const std::optional<Farbschema> scheme = farbschema(ComboBoxFarbschema->currentText());
    if (scheme)
        Appearance::instance().setScheme(*scheme);
}

void FarbenPanel::ComboBoxFarbschemaChange() {
    schemaAnwenden();
    // Stores the name of the scheme now in force, which is why it has to be applied first.
    guarded(this, [this] { farbschemaSpeichern(m_session.db(), Appearance::instance().scheme().name); });
    Q_EMIT eigeneAenderungGezeigt();
}

void FarbenPanel::loadTypeColours() {
    guarded(this, [this] {
        QStringList unreadable;
        for (const TypFarbe& t : typFarben(m_session.db())) {
            // Types in the book that have no swatch are passed over, without a message.
            if (!m_swatches.contains(t.typ))
                continue;
            const std::optional<Farbwert> value = farbWert(t.text);
            if (!value)
                unreadable << t.text;
            const QColor colour = value ? toQColor(*value) : QColor(Qt::black);
            m_swatches.value(t.typ)->setColour(colour);
            Appearance::instance().setTypeColour(t.typ, colour);
        }
        // One message for the whole load; the program goes on with black.
        if (!unreadable.isEmpty())
            Prompts::error(this, QStringLiteral("Wertwacht"),
                           QStringLiteral("\"%1\" ist kein gültiger Farbwert.")
                               .arg(unreadable.join(QStringLiteral("\", \""))));
    });
}

void FarbenPanel::chooseTypeColour(const QString& typ) {
    // Serves as both the dialog's starting colour and its result. It is one memory for all types:
    // after red for Aktie, the dialog for ETF opens with red, not with the ETF colour.
    QColor chosen = m_lastChosen;
    QList<QColor> custom;
    for (const StandardFarbe& f : standardFarben())
        custom << toQColor(f.wert);
    if (!Prompts::colour(window(), QStringLiteral("Farbe auswählen "), &chosen, custom))
        return;
    // Reached only after a confirmed choice, so a cancelled dialog leaves the remembered colour
    // alone.
    m_lastChosen = chosen;
    guarded(this, [&] { typFarbeSpeichern(m_session.db(), typ, toFarbwert(chosen)); });
    m_swatches.value(typ)->setColour(chosen);
    Appearance::instance().setTypeColour(typ, chosen);
    Q_EMIT eigeneAenderungGezeigt();
}

} // namespace ww

#include "BearbeitenMenu.h"

#include "buch/Session.h"
#include "BuchLeben.h"
#include "db/Database.h"
#include "dialogs/TForm_Aenderungsverlauf.h"
#include "Guard.h"
#include "MainWindow.h"
#include "Prompts.h"
#include "undo/Rueckgaengig.h"

#include <optional>
#include <QAction>

namespace ww {

BearbeitenMenu::BearbeitenMenu(TForm_main& main, QAction* rueckgaengig, QAction* wiederholen,
                               QAction* verlauf)
    : QObject(&main), m_main(main), Menu_Rueckgaengig(rueckgaengig), Menu_Wiederholen(wiederholen),
      Menu_Aenderungsverlauf(verlauf) {
    // Every recorded change, undo and redo writes the history; so does clearing it.
    connect(main.buch(), &BuchLeben::geaendert, this, [this](const Buchaenderung& a) {
        if (a.betrifft("aenderung"))
            aktualisieren();
    });
    connect(Menu_Rueckgaengig, &QAction::triggered, this, &BearbeitenMenu::Menu_RueckgaengigClick);
    connect(Menu_Wiederholen, &QAction::triggered, this, &BearbeitenMenu::Menu_WiederholenClick);
    connect(Menu_Aenderungsverlauf, &QAction::triggered, this, &BearbeitenMenu::Menu_AenderungsverlaufClick);
}

bool BearbeitenMenu::frei() const {
    const BuchZustand z = m_main.buch()->zustand();
    return z != BuchZustand::Geschlossen && z != BuchZustand::WartetAufPasswort;
}

bool BearbeitenMenu::schreibbar() const {
    return m_main.buch()->zustand() == BuchZustand::Offen;
}

void BearbeitenMenu::aktualisieren() {
    std::optional<QString> zurueck, vor;
    const bool schreiben = schreibbar();
    if (schreiben)
        guarded(&m_main, [&] {
            zurueck = rueckgaengigText(m_main.session().db());
            vor = wiederholenText(m_main.session().db());
        });
    // A description is the book's text: an "&" in it ("Kauf Procter & Gamble") is no shortcut mark.
    const auto alsMenuText = [](const std::optional<QString>& text, const QString& sonst) {
        return text ? QString(*text).replace(u'&', QStringLiteral("&&")) : sonst;
    };
    Menu_Rueckgaengig->setText(alsMenuText(zurueck, QStringLiteral("Rückgängig")));
    Menu_Wiederholen->setText(alsMenuText(vor, QStringLiteral("Wiederholen")));
    Menu_Rueckgaengig->setEnabled(schreiben && zurueck);
    Menu_Wiederholen->setEnabled(schreiben && vor);
    Menu_Aenderungsverlauf->setEnabled(frei());
}

void BearbeitenMenu::ausfuehren(UndoErgebnis (*schritt)(Database&)) {
    if (!schreibbar())
        return;
    UndoErgebnis ergebnis;
    if (!guarded(&m_main, [&] { ergebnis = schritt(m_main.session().db()); })) {
        aktualisieren();
        return;
    }
    switch (ergebnis.status) {
    case UndoStatus::Erledigt:
        // The change was announced (and valued); the page in front shows it now.
        m_main.vorneAuffrischen();
        return;
    case UndoStatus::NichtsRueckgaengig:
    case UndoStatus::NichtsWiederholen:
        // A shortcut with nothing to do, as in every editor.
        break;
    default:
        Prompts::error(&m_main, QStringLiteral("Wertwacht"), undoMeldung(ergebnis));
        break;
    }
    // A history found damaged or changed beside the program: the texts as it stands.
    aktualisieren();
}

void BearbeitenMenu::Menu_RueckgaengigClick() {
    ausfuehren(&rueckgaengigMachen);
}

void BearbeitenMenu::Menu_WiederholenClick() {
    ausfuehren(&wiederholen);
}

void BearbeitenMenu::Menu_AenderungsverlaufClick() {
    if (!frei())
        return;
    TForm_Aenderungsverlauf dialog(m_main.session().db(), &m_main);
    dialog.exec();
    if (dialog.geaendert())
        m_main.vorneAuffrischen();
}

} // namespace ww

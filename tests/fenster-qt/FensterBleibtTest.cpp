// A run that cannot make its list ends in the window with the reason, never
// by ending the program.
#include "generation/Zufallsquelle.h"
#include "tests/support/TempVerzeichnis.h"
#include "window/HauptframeQt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace tanlisten {
namespace {

// The system's random source as it fails when it has nothing to give.
class VersiegterZufall final : public Zufallsquelle {
public:
    std::uint32_t ZahlUnter(std::uint32_t) override {
        throw std::runtime_error("no random numbers from the system");
    }
};

TEST(FensterBleibt, LaufOhneZufallszahlenZeigtGrundImFenster) {
    test::TempVerzeichnis ordner;
    VersiegterZufall zufall;
    Hauptframe fenster(nullptr, Laufumgebung{&zufall, nullptr, nullptr});
    fenster.show();
    fenster.findChild<QLineEdit*>(QStringLiteral("Verzeichnis"))
        ->setText(QString::fromStdString((ordner.Ort() / "Listen").string()));

    fenster.findChild<QPushButton*>(QStringLiteral("Start"))->click();
    QApplication::processEvents();

    const auto* status = fenster.findChild<QLabel*>(QStringLiteral("Status"));
    EXPECT_EQ(status->text(), QStringLiteral("  Fehler beim Erzeugen!"));
    EXPECT_TRUE(status->toolTip().contains(QStringLiteral("no random numbers from the system")))
        << status->toolTip().toStdString();
    EXPECT_TRUE(fenster.isVisible());
    EXPECT_FALSE(std::filesystem::exists(ordner.Ort() / "Listen"));
}

} // namespace
} // namespace tanlisten

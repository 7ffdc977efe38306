#pragma once

#include "fensterplan/Fensterplan.h"
#include "generation/Fensterschnittstelle.h"
#include "generation/Laufergebnis.h"
#include "generation/Laufumgebung.h"
#include "generation/Laufzustand.h"

#include <QMargins>
#include <QPoint>
#include <QWidget>

#include <array>
#include <optional>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tanlisten {

// The program's only window: three number fields with their labels, the
// directory field, the Start button and the status line beneath it. A click
// on Start runs the generation against this window, on the one thread and
// inside the click; the window owns the run state for its whole life.
class Hauptframe : public QWidget, public Fensterschnittstelle {
    Q_OBJECT

public:
    // umgebung: what the run takes from outside; the system's own unless a
    // test gives its own.
    explicit Hauptframe(QWidget* parent = nullptr, Laufumgebung umgebung = {});

    // Shows the window in the middle of its screen, ready for the keyboard:
    // the frame the window manager draws around it is centred, once it is known.
    void ZeigeMittig();

    std::string Feldtext(Feld feld) const override;
    void SetzeFeldtext(Feld feld, std::string_view text) override;
    void VerbergeStart() override;
    void SetzeStatus(std::string_view text) override;
    void ZeichneFenster() override;

public slots:
    // The whole run; connected to Start's click. Runs at most once.
    void Start_Click();

protected:
    void moveEvent(QMoveEvent* ereignis) override;

private:
    // Centres the frame on Bildmitte again when the window manager's frame
    // has changed since: right after show() the frame is not known yet, and
    // a window placed by its client area sits a title bar too low.
    void RahmenMittig();

    QLineEdit* Eingabe(Feld feld) const;
    // Makes one control of the plan; the controls it names are made already.
    QWidget* NeuesElement(const fensterplan::Steuerelement& plan);
    template <class T = QWidget> T* Element(std::string_view name) const {
        return static_cast<T*>(Elemente[fensterplan::Nummer(name)]);
    }

    // In the order of the plan.
    std::array<QWidget*, fensterplan::AnzahlSteuerelemente> Elemente{};
    QLineEdit* AnzahlSets;
    QLineEdit* AnzahlTANs;
    QLineEdit* StellenTANs;
    QLineEdit* Verzeichnis;
    QLabel* Status;
    QPushButton* Start;

    Laufumgebung Umgebung;
    Laufzustand Zustand;
    Laufergebnis Ergebnis;
    bool Gelaufen = false;

    // Where ZeigeMittig centres the frame, and the frame it last centred.
    std::optional<QPoint> Bildmitte;
    QMargins ZentrierterRahmen;
};

} // namespace tanlisten

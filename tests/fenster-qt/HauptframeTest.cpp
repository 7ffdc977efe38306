// The Qt window: the behaviours both windows share (Fenstertests.h) through
// QtBedienung, and what is the Qt window's own: the substitute font and the
// room it leaves each text, Qt's alignment flags, and the painting inside a
// run that never returns to the event loop.
#include "generation/Statustexte.h"
#include "tests/fenster-qt/QtBedienung.h"
#include "tests/support/Fensterfaelle.h"
#include "tests/support/Fenstertests.h"
#include "window/HauptframeQt.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tanlisten {
namespace test {

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, Fenstertest, QtBedienung);

} // namespace test

namespace {

using test::Steuerelementfall;

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class HauptframeTest : public ::testing::Test {
protected:
    template <class T = QWidget> T* Element(std::string_view name) {
        return qobject_cast<T*>(Bedienung.Element(name));
    }

    test::QtBedienung Bedienung;
    Hauptframe& Fenster = Bedienung.Rahmen();
};

Qt::Alignment QtAusrichtung(const Steuerelementfall& fall) {
    switch (fall.Textausrichtung) {
    case test::Ausrichtung::Rechts:
        return Qt::AlignRight;
    case test::Ausrichtung::Mitte:
        return Qt::AlignCenter;
    case test::Ausrichtung::Links:
        break;
    }
    // Labels start at their top left corner; a field centres its line.
    return fall.Typ == test::Art::Label ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft;
}

class SteuerelementTest : public HauptframeTest,
                          public ::testing::WithParamInterface<Steuerelementfall> {};

// The font the system's fontconfig gives the window: Liberation Sans, or
// where the test hides it (TANLISTEN_SCHRIFT, see CMakeLists.txt) the
// fallback named there.
QString ErwarteteSchrift() {
    const QString vorgabe = qEnvironmentVariable("TANLISTEN_SCHRIFT");
    return vorgabe.isEmpty() ? QStringLiteral("Liberation Sans") : vorgabe;
}

// The substitute font of each control, Qt's alignment flags, and that the
// font fits each text into its box, with Liberation Sans and with a wider
// fallback, at no less than four fifths of the planned size.
TEST_P(SteuerelementTest, PasstMitDerErsatzschriftInSeinenPlatz) {
    const Steuerelementfall& soll = GetParam();
    const QWidget* element = Element(soll.Name);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(QFontInfo(element->font()).family(), ErwarteteSchrift());
    EXPECT_GE(QFontInfo(element->font()).pixelSize(), soll.Schriftpunkte * 96 / 72 * 4 / 5);

    // What the text needs: a whole line of the font in labels and the
    // button; in the fields, whose line box the style trims, the ink itself.
    const QFontMetrics masse(element->font());
    QString text;
    Qt::Alignment ausrichtung;
    QRect platz = element->contentsRect();
    QSize bedarf;
    if (const auto* label = qobject_cast<const QLabel*>(element)) {
        text = label->text();
        if (text.isEmpty()) // the status line: its longest text
            text = Q(StatusFehler);
        ausrichtung = label->alignment();
        bedarf = {masse.horizontalAdvance(text), masse.height()};
    } else if (const auto* feld = qobject_cast<const QLineEdit*>(element)) {
        text = feld->text();
        ausrichtung = feld->alignment();
        platz.adjust(4, 3, -4, -3); // frame and text margins
        bedarf = masse.tightBoundingRect(text).size();
    } else {
        text = qobject_cast<const QPushButton*>(element)->text();
        ausrichtung = Qt::AlignCenter; // a push button centres its text
        bedarf = {masse.horizontalAdvance(text), masse.height()};
    }
    EXPECT_EQ(ausrichtung, QtAusrichtung(soll));
    EXPECT_LE(bedarf.width(), platz.width()) << text.toStdString();
    EXPECT_LE(bedarf.height(), platz.height()) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hauptframe, SteuerelementTest,
                         ::testing::ValuesIn(test::Steuerelementfaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// Counts the paint events a widget receives.
class Malzaehler : public QObject {
public:
    explicit Malzaehler(QWidget* ziel) { ziel->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ereignis) override {
        Anzahl += ereignis->type() == QEvent::Paint;
        return false;
    }
    int Anzahl = 0;
};

// The run never returns to the event loop, so the status line and the
// window must be painted inside the calls themselves.
TEST_F(HauptframeTest, MaltStatusUndFensterSofort) {
    Fenster.ZeigeMittig();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fenster));
    Fenster.VerbergeStart();
    // The field loses the keyboard to the status line there and is drawn
    // once without its cursor; the counting starts after that.
    QCoreApplication::processEvents();
    Malzaehler status(Element("Status"));
    Malzaehler feld(Element("AnzahlSets"));
    Malzaehler fenster(&Fenster);

    Fenster.SetzeStatus("Erzeuge TAN 1");
    EXPECT_EQ(status.Anzahl, 1);
    EXPECT_EQ(Element<QLabel>("Status")->text(), "Erzeuge TAN 1");
    Fenster.SetzeStatus("Schreibe Set 1");
    EXPECT_EQ(status.Anzahl, 2);
    EXPECT_EQ(Element<QLabel>("Status")->text(), "Schreibe Set 1");

    Fenster.SetzeFeldtext(Feld::AnzahlSets, "99");
    const int fensterVorher = fenster.Anzahl;
    EXPECT_EQ(feld.Anzahl, 0);
    Fenster.ZeichneFenster();
    EXPECT_EQ(feld.Anzahl, 1);
    EXPECT_EQ(fenster.Anzahl, fensterVorher + 1);
}

} // namespace
} // namespace tanlisten

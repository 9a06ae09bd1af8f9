/*
 * Gives pager tests a folder of generated pages, a live QuranPageView over it, and synthetic mouse
 * input. SetUp writes the pages, makeView then builds and shows the view and waits for its images,
 * and only after that can grab and the mouse helpers be used, since they dereference the view.
 * Each page carries a bar in its own marker colour, so a grabbed image reveals which page and
 * reading is on screen.
 */
#include "pager_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace lumara {

void PagerFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // Indexes at the start, around 10 and at the end; no other pages get a file.
    for (int pageIndex : {0, 1, 9, 10, 11, 12, 601, 602, 603}) {
        writePage(QStringLiteral("hafs"), pageIndex);
        writePage(QStringLiteral("warsh"), pageIndex);
    }
}

void PagerFixture::TearDown()
{
    // Destroys the view before the page folder it was given is removed; harmless when no view was
    // made.
    view.reset();
}

QColor PagerFixture::markerColour(const QString &reading, int pageIndex)
{
    // Index 603 gives 604 % 256 = 92, so green is 92 for hafs and 163 for the other reading. The
    // two never match for one page, as they add up to the odd number 255. Pages 256 apart share a
    // colour.
    const int number = (pageIndex + 1) % 256;
    return QColor(0, reading == QLatin1String("hafs") ? number : 255 - number, 200);
}

void PagerFixture::writePage(const QString &reading, int pageIndex)
{
    QDir(dir.path()).mkpath(reading);
    const QString svg =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 160\" width=\"100\" height=\"160\">"
                       "<rect x=\"0\" y=\"0\" width=\"100\" height=\"160\" fill=\"#ffffff\"/>"
                       "<rect x=\"0\" y=\"10\" width=\"100\" height=\"20\" fill=\"#000000\"/>"
                       "<rect x=\"0\" y=\"140\" width=\"100\" height=\"10\" fill=\"%1\"/></svg>")
            .arg(markerColour(reading, pageIndex).name());
    QFile file(QDir(dir.path()).filePath(QStringLiteral("%1/%2.svg").arg(reading).arg(pageIndex + 1)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg.toUtf8());
}

void PagerFixture::makeView()
{
    view = std::make_unique<QuranPageView>(setting, state, dir.path());
    view->resize(kWidth, kHeight);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(waitForImages());
}

bool PagerFixture::waitForImages()
{
    // Keeps running the event loop while it polls, and returns false after five seconds.
    return QTest::qWaitFor([this] { return view->imagesReady(); }, 5000);
}

QImage PagerFixture::grab() const
{
    QApplication::processEvents();
    return view->grab().toImage();
}

void PagerFixture::press(QPointF position, quint64 timestamp)
{
    QMouseEvent event(QEvent::MouseButtonPress, position, view->mapToGlobal(position), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The caller chooses the time, so a gesture's speed does not depend on how fast the test runs.
    event.setTimestamp(timestamp);
    QApplication::sendEvent(view.get(), &event);
}

void PagerFixture::moveTo(QPointF position, quint64 timestamp)
{
    // A move names no button as its cause but reports the left one as held, which makes it a drag.
    QMouseEvent event(QEvent::MouseMove, position, view->mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(view.get(), &event);
}

void PagerFixture::release(QPointF position, quint64 timestamp)
{
    QMouseEvent event(QEvent::MouseButtonRelease, position, view->mapToGlobal(position), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(view.get(), &event);
}

bool near(QColor actual, QColor expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

} // namespace lumara

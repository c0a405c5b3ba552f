/*
 * Keeps one shared atomic screen count that the application's screen signals refresh. Each signal
 * counts the whole list again instead of adding or subtracting one, so repeated signals cannot
 * make the number drift.
 */
#include "platform/desktop/ScreenDisplayCounts.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::desktop {
namespace {

std::uint32_t screenCount(const QScreen* leaving = nullptr) {
    auto screens = QGuiApplication::screens();
    // Does nothing when the screen has already left the list, so it is not subtracted twice.
    if (leaving != nullptr) screens.removeAll(leaving);
    return static_cast<std::uint32_t>(screens.size());
}

}  // namespace

ScreenDisplayCounts::ScreenDisplayCounts(std::shared_ptr<std::atomic<std::uint32_t>> count)
    : count_(std::move(count)) {}

std::shared_ptr<ScreenDisplayCounts> ScreenDisplayCounts::create() {
    // The cast also turns away a plain QCoreApplication, which has no screens.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return nullptr;
    auto count = std::make_shared<std::atomic<std::uint32_t>>(screenCount());
    // The connections outlive the counts harmlessly: they hold the count weakly.
    std::weak_ptr<std::atomic<std::uint32_t>> weak = count;
    // With the application as context, the slot goes when the application does.
    QObject::connect(application, &QGuiApplication::screenAdded, application, [weak](QScreen*) {
        if (auto target = weak.lock()) target->store(screenCount());
    });
    // Depending on the Qt version the leaving screen may still be in the list.
    QObject::connect(application, &QGuiApplication::screenRemoved, application, [weak](QScreen* screen) {
        if (auto target = weak.lock()) target->store(screenCount(screen));
    });
    // The constructor is private, so make_shared cannot call it.
    return std::shared_ptr<ScreenDisplayCounts>(new ScreenDisplayCounts(std::move(count)));
}

// Without a GUI application this passes a null source on.
void ScreenDisplayCounts::install() { setDisplayCounts(create()); }

std::optional<std::uint32_t> ScreenDisplayCounts::onlineDisplayCount() const { return count_->load(); }

std::optional<std::uint32_t> ScreenDisplayCounts::activeDisplayCount() const { return count_->load(); }

}  // namespace platform::desktop

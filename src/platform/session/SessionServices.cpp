#include "platform/session/SessionServices.h"

#include "platform/dbus/AdaptiveStatusItem.h"

#include <QDBusConnection>
#include <QPointer>
#include <cstdio>
#include <utility>

namespace stamplet {

SessionServices::SessionServices(TrayIconFactory makeTrayIcon, FreedesktopNotifier::Session session)
    : makeTrayIcon_(std::move(makeTrayIcon)), notifier_(session) {}

SessionServices::~SessionServices() = default;

std::unique_ptr<StatusItem> SessionServices::makeStatusItem() {
    // The top bar's item where Stamplet's GNOME Shell extension takes it, a StatusNotifierItem
    // with the title as a text label where a panel runs a watcher, the fallback icon otherwise;
    // the item follows the hosts while the program runs.
    auto item = std::make_unique<AdaptiveStatusItem>(scheduler_, makeTrayIcon_);
    // The notice outlives the item: it asks only while the item is there.
    unseenNotice_ = std::make_unique<UnseenItemNotice>(UnseenItemNotice::Services{
        scheduler_, toldThisSession_, notifier_,
        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); },
        [shown = QPointer<AdaptiveStatusItem>(item.get())] { return shown && shown->isShown(); }});
    item->setHostHandler([notice = unseenNotice_.get()] { notice->placeMayHaveChanged(); });
    unseenNotice_->placeMayHaveChanged();
    return item;
}

} // namespace stamplet

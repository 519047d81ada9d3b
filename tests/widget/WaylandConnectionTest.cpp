// Built only with the Wayland backend and libwayland-server, which plays the compositor here.
#if defined(STAMPLET_HAVE_WAYLAND) && defined(STAMPLET_TEST_WAYLAND_SERVER)

#include "platform/wayland/WaylandConnection.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wayland-server.h>

namespace stamplet {
namespace {

// A compositor of the test's own, with no globals, on a thread of its own; the program's
// connection finds it through XDG_RUNTIME_DIR and WAYLAND_DISPLAY as it would a real one.
class TestCompositor {
public:
    explicit TestCompositor(const QString& runtimeDir) {
        qputenv("XDG_RUNTIME_DIR", runtimeDir.toUtf8());
        qputenv("WAYLAND_DISPLAY", "stamplet-test-0");
        display_ = wl_display_create();
        ready_ = wl_display_add_socket(display_, "stamplet-test-0") == 0;
        commands_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        source_ = wl_event_loop_add_fd(wl_display_get_event_loop(display_), commands_,
                                       WL_EVENT_READABLE, &TestCompositor::runCommands, this);
        thread_ = std::thread([this] { wl_display_run(display_); });
    }
    ~TestCompositor() {
        onCompositorThread([this] { wl_display_terminate(display_); });
        thread_.join();
        wl_display_destroy_clients(display_);
        wl_event_source_remove(source_);
        wl_display_destroy(display_);
        ::close(commands_);
    }

    bool isReady() const { return ready_; }

    // Does something to the one client, on the compositor's thread.
    void toTheClient(std::function<void(wl_client*)> action) {
        onCompositorThread([this, action] {
            wl_list* clients = wl_display_get_client_list(display_);
            if (!wl_list_empty(clients))
                action(wl_client_from_link(clients->next));
        });
    }

private:
    void onCompositorThread(std::function<void()> command) {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(command));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(commands_, &one, sizeof one);
    }

    static int runCommands(int fd, std::uint32_t, void* data) {
        auto* self = static_cast<TestCompositor*>(data);
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
        std::vector<std::function<void()>> commands;
        {
            std::lock_guard lock(self->mutex_);
            commands.swap(self->pending_);
        }
        for (auto& command : commands)
            command();
        return 0;
    }

    wl_display* display_ = nullptr;
    wl_event_source* source_ = nullptr;
    bool ready_ = false;
    int commands_ = -1;
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::thread thread_;
};

// However the compositor ends the connection, the connection says so once, with why.
TEST(WaylandConnectionTest, AConnectionTheCompositorEndsSaysSoOnceWithWhy) {
    struct Case {
        const char* what;
        std::function<void(wl_client*)> end;
        std::string failure;
    };
    const Case cases[] = {
        // On the registry, the first object the connection makes.
        {"a protocol error",
         [](wl_client* client) {
             wl_resource_post_error(wl_client_get_object(client, 2), 7, "made up by the test");
         },
         "protocol error 7 on wl_registry"},
        {"a hang-up", [](wl_client* client) { wl_client_destroy(client); }, "Broken pipe"},
    };
    for (const auto& c : cases) {
        QTemporaryDir runtimeDir;
        TestCompositor compositor(runtimeDir.path());
        ASSERT_TRUE(compositor.isReady());
        const auto connection = WaylandConnection::open();
        ASSERT_TRUE(connection) << c.what;
        QSignalSpy lost(connection.get(), &WaylandConnection::connectionLost);
        EXPECT_TRUE(connection->failure().empty()) << c.what;

        compositor.toTheClient(c.end);
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 10000);
        EXPECT_TRUE(connection->isBroken()) << c.what;
        EXPECT_EQ(connection->failure(), c.failure) << c.what;
        // Nothing more comes of it, whatever is tried on it.
        EXPECT_FALSE(connection->roundtrip()) << c.what;
        connection->ping();
        connection->flush();
        QTest::qWait(0);
        EXPECT_EQ(lost.count(), 1) << c.what;
    }
}

} // namespace
} // namespace stamplet

#endif

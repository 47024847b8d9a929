// Program entry: a second start is refused before any window or setting is touched.
#include "app/durenoxapp.h"

#include "app/core/instance.h"
#include "results/resultwindows.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    const std::filesystem::path folder = InstanceFolder();
    auto                        lock = std::make_unique<CInstanceLock>(folder);
    // The message is printed whether or not the running instance could be asked, and the exit code
    // is 0 either way.
    if (!lock->TryAcquire())
    {
        const bool asked = AskRunningInstanceToRaise(InstanceSocket(folder));
        std::fprintf(stderr, "kalorix: already running%s\n", asked ? "; its window was asked to come to the front" : "");
        return 0;
    }
    RegisterResultViews();
    auto* app = new CDurenoxApp;
    app->AdoptInstanceLock(std::move(lock));
    // wxEntry uses the instance set here and deletes it at the end, so main must not.
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}

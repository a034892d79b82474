#pragma once
// The application's hooks, called by the hosts: launch, background and foreground.
namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();

    // Called once when the drawing surface exists. Returns false to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static Application* instance_;
};

}  // namespace eng

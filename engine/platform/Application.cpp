/*
 * Publishes the most recently constructed application through a static pointer.
 */
#include "engine/platform/Application.h"

namespace eng {

Application* Application::instance_ = nullptr;

Application::Application() { instance_ = this; }

Application::~Application() {
    // A later-built instance stays registered when an earlier one dies.
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::instance() { return instance_; }

}  // namespace eng

#pragma once
// The one function through which every host starts the game: it creates the application
// object (the hosts call its launch hook once the drawing surface exists).
namespace eng {
class Application;
}

eng::Application* createGameApplication();

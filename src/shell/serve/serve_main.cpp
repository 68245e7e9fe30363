// ostravellium-serve [--port N] (or --help): the program over loopback HTTP, for browser
// tests and machines without a desktop. Runs the setup step, prints one line
// "http://127.0.0.1:<port>/#key=<key>" and serves until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "main/program_end.h"
#include "main/setup.h"
#include "shell/embedded/embedded_files.h"
#include "shell/launcher/launcher.h"
#include "shell/serve/http_limits.h"
#include "shell/serve/loopback_server.h"
#include "shell/serve/main_loop.h"
#include "shell/serve/serve_options.h"

namespace {

// The limits, with the request deadline a test may have shortened.
shell::ServeLimits serve_limits() {
  shell::ServeLimits limits;
  const char* deadline = std::getenv(shell::kTestRequestDeadlineVariable);
  const std::string_view text = deadline ? deadline : "";
  int ms = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size() && ms > 0) {
    limits.request_deadline = std::chrono::milliseconds(ms);
  }
  return limits;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const shell::ServeOptions options = shell::read_serve_options(arguments);
  if (options.action != shell::ServeOptions::Action::Serve) {
    const bool printed = options.action == shell::ServeOptions::Action::Print;
    std::fputs(options.text.c_str(), printed ? stdout : stderr);
    return printed ? 0 : 2;
  }
  const int requested_port = options.port;

  // Every thread made from here on inherits the blocked signals; one thread
  // waits for them and ends the main loop.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto state = app::setup_app();
  if (!state) app::stop_program(state.error());
  (*state)->open_external = shell::open_external;

  shell::MainLoop loop;
  shell::LoopbackServer server(*state, loop, shell::embedded_files(), serve_limits());
  const auto port = server.bind(requested_port);
  if (!port) {
    app::stop_program("Failed to start the loopback server: cannot listen on 127.0.0.1:" +
                      std::to_string(requested_port));
  }

  std::thread([&server] { server.listen(); }).detach();
  std::thread([&stop_signals, &loop] {
    int received = 0;
    sigwait(&stop_signals, &received);
    loop.quit();
  }).detach();

  std::printf("http://127.0.0.1:%d/#key=%s\n", *port, server.key().c_str());
  std::fflush(stdout);

  loop.run();
  app::end_program(*state, 0);
}

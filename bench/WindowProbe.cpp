// Starts a program on the X display and measures it from outside, for bench/desktop.sh:
//   bempo_window_probe [--settle S] [--idle S] [--timeout S] -- PROGRAM [ARG...]
// Prints one line of key=value figures, then ends the program:
//   map_ms       fork to the map of the program's first top-level window, from X events
//   map_cpu_ms   CPU time the program had used by then, all threads (less hurt by other load)
//   notice_ms    the same as map_ms for its second one (the start-up notice), -1 if none
//   hwm_kib      peak resident memory (VmHWM) the settle time after the map
//   cpu_ms       user + system time of all threads over the idle time that follows
//                (/proc/PID/stat, in clock ticks); cpu_clock_ms the same from the process
//                CPU clock, to the nanosecond
//   vcsw         voluntary context switches of all threads over the idle time
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Windows vanish between an event and our look at them; that is no error here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* display, Window window, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
    XFree(data);
  }
  return pid;
}

// The value after "key:" in a /proc status file, or -1.
long StatusField(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size() + 1, key + ":") == 0)
      return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

// utime + stime of the whole process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return -1;
  std::istringstream fields(stat.substr(nameEnd + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  // After the name: state is field 3, utime field 14, stime field 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stol(field);
    if (number == 15) stime = std::stol(field);
  }
  return utime + stime;
}

double CpuClockMs(pid_t pid) {
  clockid_t clock{};
  timespec ts{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0) return -1;
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long VoluntarySwitches(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  long sum = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const long n = StatusField(tasks + "/" + entry->d_name + "/status", "voluntary_ctxt_switches");
    if (n > 0) sum += n;
  }
  closedir(dir);
  return sum;
}

void SleepMs(double ms) {
  const double until = NowMs() + ms;
  for (double left = ms; left > 0; left = until - NowMs()) {
    timespec ts{static_cast<time_t>(left / 1e3), static_cast<long>(std::fmod(left, 1e3) * 1e6)};
    nanosleep(&ts, nullptr);
  }
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    SleepMs(10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

struct Options {
  double settleS = 3;
  double idleS = 20;
  double timeoutS = 30;
  std::vector<char*> command;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
    if (i + 1 >= argc) return false;
    const double value = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--settle") == 0) {
      options.settleS = value;
    } else if (std::strcmp(argv[i], "--idle") == 0) {
      options.idleS = value;
    } else if (std::strcmp(argv[i], "--timeout") == 0) {
      options.timeoutS = value;
    } else {
      return false;
    }
  }
  for (++i; i < argc; ++i) options.command.push_back(argv[i]);
  options.command.push_back(nullptr);
  return options.command.size() > 1;
}

// When the program's top-level windows mapped, in ms from its start; -1 when they did not.
struct Maps {
  double mainMs = -1;
  double mainCpuMs = -1;
  double noticeMs = -1;
};

Display* OpenWatchedDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  XSetErrorHandler(IgnoreXError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  return display;
}

pid_t StartProgram(Display* display, std::vector<char*>& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(command[0], command.data());
    std::perror(command[0]);
    _exit(127);
  }
  return pid;
}

// Reads X events until the settle time after the main window's map (or the timeout).
// A new top-level window is watched from its creation, so its own map is seen even when a
// window manager reparents it first; its owner is known by _NET_WM_PID once it maps.
bool WatchMaps(Display* display, pid_t pid, const Options& options, double start, Maps& maps) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  const Window root = DefaultRootWindow(display);
  double deadline = start + options.timeoutS * 1e3;
  auto onMapped = [&](Window window, bool overrideRedirect) {
    if (overrideRedirect || WindowPid(display, window, pidAtom) != pid) return;
    const double at = NowMs() - start;
    if (maps.mainMs < 0) {
      maps.mainMs = at;
      maps.mainCpuMs = CpuClockMs(pid);
      deadline = start + at + options.settleS * 1e3;
    } else if (maps.noticeMs < 0) {
      maps.noticeMs = at;
    }
  };
  while (NowMs() < deadline) {
    if (XPending(display) == 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, std::max(1, static_cast<int>(deadline - NowMs())));
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      const Window window = event.xcreatewindow.window;
      XSelectInput(display, window, StructureNotifyMask);
      XWindowAttributes attributes;
      // Mapped before we listened: count it now, a little late.
      if (XGetWindowAttributes(display, window, &attributes) &&
          attributes.map_state != IsUnmapped) {
        onMapped(window, attributes.override_redirect);
      }
    } else if (event.type == MapNotify && event.xmap.event == event.xmap.window) {
      onMapped(event.xmap.window, event.xmap.override_redirect);
    }
  }
  return true;
}

struct Usage {
  long ticks = -1;
  double clockMs = -1;
  long switches = -1;
  bool Valid() const { return ticks >= 0 && clockMs >= 0 && switches >= 0; }
};

Usage UsageOf(pid_t pid) { return {CpuTicks(pid), CpuClockMs(pid), VoluntarySwitches(pid)}; }

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--settle S] [--idle S] [--timeout S] -- PROGRAM [ARG...]\n",
                 argv[0]);
    return 2;
  }
  const char* program = options.command[0];
  Display* display = OpenWatchedDisplay();
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  const double start = NowMs();
  const pid_t pid = StartProgram(display, options.command);
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  Maps maps;
  const bool running = WatchMaps(display, pid, options, start, maps);
  XCloseDisplay(display);
  if (!running || maps.mainMs < 0) {
    std::fprintf(stderr, "%s %s\n", program,
                 running ? "mapped no window in time" : "ended before its window mapped");
    if (running) Stop(pid);
    return 1;
  }
  SleepMs(start + maps.mainMs + options.settleS * 1e3 - NowMs());

  const long hwmKib = StatusField("/proc/" + std::to_string(pid) + "/status", "VmHWM");
  const Usage before = UsageOf(pid);
  SleepMs(options.idleS * 1e3);
  const Usage after = UsageOf(pid);
  const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
  if (alive) Stop(pid);
  if (!alive || !before.Valid() || !after.Valid()) {
    std::fprintf(stderr, "%s ended during the measurement\n", program);
    return 1;
  }

  const double msPerTick = 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf(
      "map_ms=%.1f map_cpu_ms=%.1f notice_ms=%.1f hwm_kib=%ld cpu_ms=%.0f cpu_clock_ms=%.1f "
      "vcsw=%ld\n",
      maps.mainMs, maps.mainCpuMs, maps.noticeMs, hwmKib,
      static_cast<double>(after.ticks - before.ticks) * msPerTick, after.clockMs - before.clockMs,
      after.switches - before.switches);
  return 0;
}

// startupwatch: starts programs in turn on the X display named by $DISPLAY and
// times each from the start of its process until its windows are on screen,
// with the CPU time the process used until then.
//
// A window is on screen once it is mapped and something has been drawn where
// it lies. The drawing is seen through one DAMAGE record on the root window,
// which reports every drawing on the screen, so the time is the moment the
// user sees the window's content, not only its empty frame. (A record per
// window would race the program: it may map and paint a window before the
// watcher has asked for its events.) Xvfb without a window manager exposes a
// window the moment it is mapped, so mapped and exposed are one time here.
// Two times are reported for each start:
//   painted  the first window on screen (its map time is reported too);
//   all      every window the program has mapped by then, and keeps mapped,
//            on screen: a learner shows its main window and the open dialog
//            over it at start. Windows mapped within --linger ms of the first
//            paint count; one mapped and withdrawn unpainted does not. A window
//            wholly covered by a later one counts as on screen once that one is.
//
// The first program is the yardstick. Each round runs every program once, in
// the order given; the report gives medians over the rounds and the median of
// the per-round ratios to the yardstick, so that a slow moment of a busy
// machine weighs on both sides of a ratio alike.
//
//   startupwatch [--rounds N] [--warmup N] [--settle MS] [--linger MS] [--timeout S]
//                [--dir DIR] [--csv FILE] [--verbose] NAME=PROGRAM [NAME=PROGRAM ...]

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Program {
    std::string name;
    std::string path;
};

// Times in ms from the start of the process; -1 when not seen.
struct Sample {
    double map = -1;    // of the first window painted
    double paint = -1;  // first window painted
    double cpu = -1;    // CPU time until then
    double all = -1;    // all windows painted
    double allCpu = -1; // CPU time until then
};

// What the watcher saw of one top-level window of the program.
struct Window {
    int x = 0, y = 0, width = 0, height = 0; // on the root, border included
    double map = -1;
    double paint = -1;
    double cpu = -1;
    bool mapped = false;

    bool meets(const xcb_rectangle_t& r) const
    {
        return r.x < x + width && x < r.x + r.width && r.y < y + height && y < r.y + r.height;
    }
};

// CPU time of a process in ms, from the scheduler's nanosecond counters of
// its threads. A thread that has ended is gone from /proc, so each thread's
// last count is kept: poll() is called every few milliseconds while the
// program starts, and a short-lived thread loses at most its last slice.
class CpuTime {
public:
    explicit CpuTime(pid_t pid) : m_pid(pid) { }

    void poll()
    {
        const std::string dir = "/proc/" + std::to_string(m_pid) + "/task";
        DIR* d = opendir(dir.c_str());
        if (!d)
            return;
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            const std::string file = dir + "/" + e->d_name + "/schedstat";
            if (FILE* f = std::fopen(file.c_str(), "r")) {
                unsigned long long ns = 0;
                if (std::fscanf(f, "%llu", &ns) == 1)
                    m_threads[std::atoi(e->d_name)] = ns;
                std::fclose(f);
            }
        }
        closedir(d);
    }

    double ms()
    {
        poll();
        unsigned long long total = 0;
        for (const auto& [tid, ns] : m_threads)
            total += ns;
        return double(total) / 1e6;
    }

private:
    pid_t m_pid;
    std::map<int, unsigned long long> m_threads;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Watcher {
public:
    ~Watcher()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool open()
    {
        int screenNo = 0;
        m_c = xcb_connect(nullptr, &screenNo);
        if (xcb_connection_has_error(m_c)) {
            std::fprintf(stderr, "startupwatch: cannot open the display (DISPLAY=%s)\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            return false;
        }
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!ext || !ext->present) {
            std::fprintf(stderr, "startupwatch: the X server has no DAMAGE extension\n");
            return false;
        }
        m_damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        // The extension answers only after its version is asked.
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));

        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        // New top-level windows are children of the root (there is no window manager);
        // every drawing on the screen is damage to the root.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(m_c, xcb_generate_id(m_c), m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_c);
        return true;
    }

    // Starts `program` in `dir`, waits for its first painted window and then
    // `lingerMs` more for the windows that follow it.
    bool run(const Program& program, const std::string& dir, double timeoutMs, double lingerMs, bool verbose,
             Sample& s)
    {
        drain();
        s = Sample {};
        m_windows.clear();
        const double t0 = nowMs();
        const pid_t pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            if (!dir.empty() && chdir(dir.c_str()) != 0)
                _exit(126);
            // The programs' own chatter (Qt's warnings) would hide the figures.
            if (!verbose) {
                const int null = ::open("/dev/null", O_WRONLY);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        CpuTime cpu(pid);
        m_cpu = &cpu;

        bool ok = true;
        const int fd = xcb_get_file_descriptor(m_c);
        for (;;) {
            while (xcb_generic_event_t* ev = xcb_poll_for_event(m_c)) {
                handle(ev, t0, verbose, s);
                free(ev);
            }
            const double t = nowMs() - t0;
            if (s.paint >= 0 && t >= s.paint + lingerMs)
                break;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "startupwatch: %s ended before its windows were painted (status %d)\n",
                             program.name.c_str(), status);
                return false;
            }
            if (t > timeoutMs) {
                std::fprintf(stderr, "startupwatch: %s showed no painted window within %.0f ms\n",
                             program.name.c_str(), timeoutMs);
                ok = false;
                break;
            }
            pollfd p {fd, POLLIN, 0};
            poll(&p, 1, 2);
            cpu.poll();
        }
        m_cpu = nullptr;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        // All on screen: the latest first paint among the windows still mapped.
        for (const auto& [id, w] : m_windows) {
            if (!w.mapped)
                continue;
            if (w.paint < 0) {
                std::fprintf(stderr, "startupwatch: %s left window 0x%x mapped but unpainted\n",
                             program.name.c_str(), id);
                return false;
            }
            if (w.paint > s.all) {
                s.all = w.paint;
                s.allCpu = w.cpu;
            }
        }
        return ok;
    }

    void drain()
    {
        xcb_flush(m_c);
        while (xcb_generic_event_t* ev = xcb_poll_for_event(m_c))
            free(ev);
    }

private:
    void handle(xcb_generic_event_t* ev, double t0, bool verbose, Sample& s)
    {
        const double t = nowMs() - t0;
        const int type = ev->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
            if (e->parent != m_root)
                return;
            Window& w = m_windows[e->window];
            w = Window {};
            place(w, e->x, e->y, e->width, e->height, e->border_width);
            if (verbose)
                std::printf("  %8.2f create 0x%x %d,%d %dx%d\n", t, e->window, e->x, e->y, e->width, e->height);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
            if (e->event != m_root)
                return;
            const auto w = m_windows.find(e->window);
            if (w == m_windows.end())
                return;
            if (verbose)
                std::printf("  %8.2f configure 0x%x %d,%d %dx%d\n", t, e->window, e->x, e->y, e->width, e->height);
            place(w->second, e->x, e->y, e->width, e->height, e->border_width);
            if (w->second.mapped) {
                // Moving a mapped window copies whatever it showed to the new
                // place, which is damage but no drawing of the program's.
                // Every event the move caused is numbered before a request of
                // ours sent now.
                m_movedBefore = xcb_no_operation(m_c).sequence;
                xcb_flush(m_c);
            }
        } else if (type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY) {
            const bool map = type == XCB_MAP_NOTIFY;
            const xcb_window_t window = map ? reinterpret_cast<xcb_map_notify_event_t*>(ev)->window
                                            : reinterpret_cast<xcb_unmap_notify_event_t*>(ev)->window;
            const auto w = m_windows.find(window);
            if (verbose)
                std::printf("  %8.2f %s 0x%x%s\n", t, map ? "map" : "unmap", window,
                            w == m_windows.end() ? " (not the program's)" : "");
            // Windows mapped after the first paint and its lingering time are left out.
            if (w == m_windows.end() || (map && s.paint >= 0 && w->second.map < 0 && t > s.paint + m_linger))
                return;
            w->second.mapped = map;
            if (map && w->second.map < 0)
                w->second.map = t;
        } else if (type == m_damageEvent) {
            const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
            const bool copied = int32_t(ev->full_sequence - m_movedBefore) < 0;
            if (verbose)
                std::printf("  %8.2f damage %d,%d %dx%d%s\n", t, e->area.x, e->area.y, e->area.width, e->area.height,
                            copied ? " (moved)" : "");
            if (copied)
                return;
            for (auto& [id, w] : m_windows) {
                if (!w.mapped || w.paint >= 0 || !w.meets(e->area))
                    continue;
                w.paint = t;
                w.cpu = m_cpu->ms();
                if (s.paint < 0) {
                    s.map = w.map;
                    s.paint = t;
                    s.cpu = w.cpu;
                }
            }
        }
    }

    static void place(Window& w, int x, int y, int width, int height, int border)
    {
        w.x = x;
        w.y = y;
        w.width = width + 2 * border;
        w.height = height + 2 * border;
    }

public:
    double m_linger = 0;

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    int m_damageEvent = -1;
    CpuTime* m_cpu = nullptr; // of the program being started
    uint32_t m_movedBefore = 0; // damage numbered before this came from moving a window
    // The top-level windows the program made in this run.
    std::map<xcb_window_t, Window> m_windows;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: startupwatch [--rounds N] [--warmup N] [--settle MS] [--linger MS] [--timeout S]\n"
                 "                    [--dir DIR] [--csv FILE] [--verbose] NAME=PROGRAM [NAME=PROGRAM ...]\n"
                 "The first program is the yardstick of the ratios.\n");
}

struct Summary {
    std::vector<double> map, paint, cpu, all, allCpu, ratio, cpuRatio, allRatio;
};

void printRow(const std::string& name, const std::vector<double>& v, const std::vector<double>& ratio)
{
    std::printf("  %-15s %9.1f %9.1f %9.1f %10.2f\n", name.c_str(), median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), median(ratio));
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 11;
    int warmup = 1;
    int settleMs = 300;
    double lingerMs = 800;
    double timeoutS = 20;
    std::string dir;
    std::string csv;
    bool verbose = false;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--rounds" && hasValue)
            rounds = std::atoi(argv[++i]);
        else if (a == "--warmup" && hasValue)
            warmup = std::atoi(argv[++i]);
        else if (a == "--settle" && hasValue)
            settleMs = std::atoi(argv[++i]);
        else if (a == "--linger" && hasValue)
            lingerMs = std::atof(argv[++i]);
        else if (a == "--timeout" && hasValue)
            timeoutS = std::atof(argv[++i]);
        else if (a == "--dir" && hasValue)
            dir = argv[++i];
        else if (a == "--csv" && hasValue)
            csv = argv[++i];
        else if (a == "--verbose")
            verbose = true;
        else if (const size_t eq = a.find('='); eq != std::string::npos && eq > 0 && a[0] != '-')
            programs.push_back({a.substr(0, eq), a.substr(eq + 1)});
        else {
            usage();
            return 2;
        }
    }
    if (programs.empty() || rounds < 1) {
        usage();
        return 2;
    }

    Watcher watcher;
    if (!watcher.open())
        return 1;
    watcher.m_linger = lingerMs;

    FILE* out = csv.empty() ? nullptr : std::fopen(csv.c_str(), "w");
    if (out)
        std::fprintf(out, "round,program,mapped_ms,painted_ms,cpu_ms,all_ms,all_cpu_ms\n");

    const size_t n = programs.size();
    std::vector<std::vector<Sample>> samples(n);
    for (int r = -warmup; r < rounds; ++r) {
        for (size_t p = 0; p < n; ++p) {
            if (verbose)
                std::printf("round %d, %s\n", r + 1, programs[p].name.c_str());
            Sample s;
            if (!watcher.run(programs[p], dir, timeoutS * 1e3, lingerMs, verbose, s))
                return 1;
            if (r >= 0) {
                samples[p].push_back(s);
                if (out)
                    std::fprintf(out, "%d,%s,%.2f,%.2f,%.2f,%.2f,%.2f\n", r + 1, programs[p].name.c_str(), s.map,
                                 s.paint, s.cpu, s.all, s.allCpu);
            }
            // Let the server and the machine settle between two starts.
            usleep(useconds_t(settleMs) * 1000);
            watcher.drain();
        }
        if (r < 0)
            continue;
        std::printf("round %2d painted / all (ms):", r + 1);
        for (size_t p = 0; p < n; ++p)
            std::printf("  %s %.1f / %.1f", programs[p].name.c_str(), samples[p].back().paint,
                        samples[p].back().all);
        std::printf("\n");
        std::fflush(stdout);
    }
    if (out)
        std::fclose(out);

    std::vector<Summary> sums(n);
    for (size_t p = 0; p < n; ++p) {
        Summary& m = sums[p];
        for (size_t r = 0; r < samples[p].size(); ++r) {
            const Sample& s = samples[p][r];
            const Sample& base = samples[0][r];
            m.map.push_back(s.map);
            m.paint.push_back(s.paint);
            m.cpu.push_back(s.cpu);
            m.all.push_back(s.all);
            m.allCpu.push_back(s.allCpu);
            m.ratio.push_back(s.paint / base.paint);
            m.cpuRatio.push_back(s.cpu / base.cpu);
            m.allRatio.push_back(s.all / base.paint);
        }
    }
    std::printf("\n%d rounds; times in ms from the start of the process; ratios are medians of the\n"
                "per-round ratios to the first window of %s in the same round\n",
                rounds, programs[0].name.c_str());
    std::printf("\nfirst window mapped           median\n");
    for (size_t p = 0; p < n; ++p)
        std::printf("  %-15s %9.1f\n", programs[p].name.c_str(), median(sums[p].map));
    std::printf("\nfirst window painted          median       min       max      ratio\n");
    for (size_t p = 0; p < n; ++p)
        printRow(programs[p].name, sums[p].paint, sums[p].ratio);
    std::printf("\nCPU time until then           median       min       max      ratio\n");
    for (size_t p = 0; p < n; ++p)
        printRow(programs[p].name, sums[p].cpu, sums[p].cpuRatio);
    std::printf("\nall start windows painted     median       min       max      ratio\n");
    for (size_t p = 0; p < n; ++p)
        printRow(programs[p].name, sums[p].all, sums[p].allRatio);
    return 0;
}

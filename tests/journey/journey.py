#!/usr/bin/python3
"""One user's journey through the real executable, on a real desktop, driven by real keys and clicks.

    journey.py TESSARUNE TEST_CHILD CLOCK_SHIFT journey|notification|protection

It moves into PID, network and mount namespaces of its own, with a new home folder, so that whatever the application
pauses, stops or cleans was started here. It finds controls through the accessibility bus, as a screen reader does,
clicks them with xdotool, and waits for what a person would wait for: a control on the screen, a file, a process state.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

PATIENCE_SECONDS = int(os.environ.get("JOURNEY_PATIENCE", "60"))
POLL_SECONDS = 0.05


def main():
    if sys.argv[1:] == ["controls"]:
        print(json.dumps(controls_on_screen()))
        return
    if os.getpid() != 1:
        sys.exit(in_own_namespaces())
    journey = Journey(os.environ["JOURNEY_SCRATCH"], *sys.argv[1:4])
    try:
        {"journey": journey.everything_a_user_does, "notification": journey.a_notification_stops_a_server,
         "protection": journey.a_folder_protected_in_the_file_stays}[sys.argv[4]]()
        print("1 passed, 0 failed")
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        journey.show_what_happened()
        print("0 passed, 1 failed")
        sys.exit(1)
    finally:
        journey.end()


def in_own_namespaces():
    scratch = tempfile.mkdtemp(prefix="journey-")
    try:
        as_root = [] if os.geteuid() == 0 else ["--map-root-user"]
        command = ["unshare", *as_root, "--pid", "--net", "--mount", "--fork", "--kill-child", "--mount-proc"]
        environment = dict(os.environ, JOURNEY_SCRATCH=scratch)
        return subprocess.run([*command, sys.executable, *sys.argv], env=environment).returncode
    finally:
        if not os.environ.get("JOURNEY_KEEP"):
            shutil.rmtree(scratch, ignore_errors=True)


def controls_on_screen():
    import pyatspi

    found = []

    def walk(accessible):
        try:
            states = accessible.getState()
            extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if states.contains(pyatspi.STATE_SHOWING) and extents.width > 0 and extents.height > 0:
                centre = (extents.x + extents.width // 2, extents.y + extents.height // 2)
                found.append((accessible.getRoleName(), accessible.name or "", centre,
                              states.contains(pyatspi.STATE_CHECKED), states.contains(pyatspi.STATE_ENABLED)))
        except NotImplementedError:  # The application itself has no place on the screen.
            pass
        except Exception:  # A control that went away while it was read.
            return
        for child in accessible:
            if child is not None:
                walk(child)

    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == "tessarune":
            walk(application)
    return found


class Failure(Exception):
    pass


def wait_for(condition, what):
    """The condition's value, once it is true. The limit only ends a failing run."""
    deadline = time.monotonic() + PATIENCE_SECONDS
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(POLL_SECONDS)
    raise Failure("waited in vain for " + what)


def check(condition, what):
    if not condition:
        raise Failure(what)


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout.strip()


def process_state(pid):
    """R, S, T (stopped) and so on, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return None


def shown_windows(window_class):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", window_class], capture_output=True, text=True)
    return found.stdout.split()


class Screen:
    """What the application shows, read from the accessibility bus, and a mouse and keyboard to act on it."""

    @staticmethod
    def controls():
        """[role, name, centre, checked, enabled] of every control that shows, in the order of the tree."""
        # A process of its own for each look, since the bus library keeps what it once read.
        looked = subprocess.run([sys.executable, __file__, "controls"], capture_output=True, text=True)
        if os.environ.get("JOURNEY_DEBUG"):
            print(looked.stderr, file=sys.stderr)
        output = looked.stdout
        return json.loads(output or "[]")

    def find(self, name, role=None, starts=False, enabled=False):
        for control in self.controls():
            matches = control[1].startswith(name) if starts else control[1] == name
            if matches and (role is None or control[0] == role) and (control[4] or not enabled):
                return control
        return None

    def shows(self, name, role=None, starts=False):
        return self.find(name, role, starts) is not None

    def wait_for(self, name, role=None, starts=False, enabled=False):
        return wait_for(lambda: self.find(name, role, starts, enabled), f"“{name}” on the screen")

    def click(self, name, role=None, starts=False):
        # A control that shows may still be disabled, as "Start Smart Scan" is while an action ends, and then the click
        # does nothing.
        _, _, (x, y), _, _ = self.wait_for(name, role, starts, enabled=True)
        run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    @staticmethod
    def keys(*keys):
        run("xdotool", "key", "--clearmodifiers", *keys)

    @staticmethod
    def type(text):
        run("xdotool", "type", "--delay", "15", text)

    def command(self, title):
        """Chooses a command by typing in the search palette, as its shortcut opens it."""
        self.keys("ctrl+k")
        self.wait_for(title, starts=True)
        self.type(title)
        self.wait_for(title, starts=True)
        self.keys("Return")


class Journey:
    def __init__(self, scratch, tessarune, child, clock_shift):
        self.scratch, self.tessarune, self.child, self.clock_shift = scratch, tessarune, child, clock_shift
        self.processes = []
        self.application = None
        self.make_home()
        self.start_desktop()
        self.screen = Screen()

    # The machine ------------------------------------------------------------------------------------------------

    def make_home(self):
        for name in list(os.environ):
            if name.startswith(("XDG_", "GIT_", "DBUS_", "QT_", "TESSARUNE_")) or name in ("DISPLAY", "WAYLAND_DISPLAY"):
                del os.environ[name]
        self.home = f"{self.scratch}/home"
        os.environ.update(
            HOME=self.home,
            TMPDIR=f"{self.scratch}/tmp",
            XDG_RUNTIME_DIR=f"{self.scratch}/run",
            LC_ALL="C.UTF-8",
            GIT_CONFIG_NOSYSTEM="1",
            ASAN_OPTIONS="detect_leaks=0",
        )
        # The work was done three days ago, so that what is finished counts as idle.
        self.when = int(time.time()) - 72 * 3600
        os.environ["GIT_AUTHOR_DATE"] = os.environ["GIT_COMMITTER_DATE"] = f"{self.when} +0000"
        for folder in ("home", "tmp", "bin", "remotes"):
            os.makedirs(f"{self.scratch}/{folder}")
        os.makedirs(os.environ["XDG_RUNTIME_DIR"], mode=0o700)
        with open(f"{self.home}/.gitconfig", "w") as config:
            config.write("[user]\nname = Ada\nemail = ada@example.com\n[init]\ndefaultBranch = main\n")
        self.support = f"{self.home}/.local/share/Tessarune"
        self.settings_file = f"{self.support}/settings.json"
        # Outside the folders that are looked in by default, so that the first run asks for it.
        self.work = f"{self.home}/Projects/clients"
        run("busybox", "ip", "link", "set", "lo", "up")

    def start(self, *command, **options):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def start_desktop(self):
        reading, writing = os.pipe()
        self.start("Xvfb", "-displayfd", str(writing), "-nolisten", "tcp", "-noreset", "-screen", "0", "1600x1000x24",
                   pass_fds=[writing], stderr=subprocess.DEVNULL)
        os.close(writing)
        with os.fdopen(reading) as display:
            os.environ["DISPLAY"] = ":" + display.readline().strip()
        # A bus that names no service folder starts nothing that is installed on the machine.
        bus = self.write("session/bus.conf", """<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>
<policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>""")
        daemon = self.start("dbus-daemon", "--nofork", "--print-address", "--config-file=" + bus,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = daemon.stdout.readline().strip()
        self.start("/usr/libexec/at-spi-bus-launcher", "--launch-immediately", stderr=subprocess.DEVNULL)
        self.start("openbox", "--sm-disable", stderr=subprocess.DEVNULL)
        wait_for(lambda: subprocess.run(["xdotool", "get_num_desktops"], capture_output=True).returncode == 0,
                 "the window manager")
        self.start("trayer", "--edge", "top", stderr=subprocess.DEVNULL)
        # A click on a notice performs its one action, as a person expects of a notice that offers one.
        dunstrc = self.write("session/dunstrc", "[global]\nmarkup = full\nmouse_left_click = do_action, close_current\n"
                                                "[urgency_normal]\ntimeout = 0\n")
        self.notifications = open(f"{self.scratch}/session/notifications", "w+")
        self.start("dunst", "-print", "-config", dunstrc, stdout=self.notifications, stderr=subprocess.DEVNULL)
        wait_for(lambda: subprocess.run(["dunstctl", "count"], capture_output=True).returncode == 0,
                 "the notification server")
        wait_for(lambda: shown_windows("trayer"), "the tray")
        wait_for(lambda: subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                                         "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                                        capture_output=True).returncode == 0, "the accessibility bus")

    def write(self, name, text):
        path = name if name.startswith("/") else f"{self.scratch}/{name}"
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(text)
        if path.startswith(self.home):
            os.utime(path, (self.when, self.when))
        return path

    def end(self):
        if self.application and self.application.poll() is None:
            self.application.kill()
            self.application.wait()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                process.wait()

    def show_what_happened(self):
        print("The screen showed:", file=sys.stderr)
        try:
            for role, name, centre, checked, enabled in self.screen.controls():
                states = (" (checked)" if checked else "") + ("" if enabled else " (disabled)")
                print(f"  {role} “{name}” at {centre}{states}", file=sys.stderr)
        except Exception as error:
            print(f"  nothing readable: {error}", file=sys.stderr)
        log = f"{self.home}/.local/state/Tessarune"
        for name in sorted(os.listdir(log)) if os.path.isdir(log) else []:
            with open(f"{log}/{name}", errors="replace") as file:
                print(f"{name}:\n{file.read()[-4000:]}", file=sys.stderr)

    # The workspace ----------------------------------------------------------------------------------------------

    def git(self, folder, *arguments):
        return run("git", "-C", folder, *arguments)

    def commit(self, folder, subject):
        self.write(f"{folder}/{subject.replace(' ', '-')}.md", subject + "\n")
        self.git(folder, "add", "--all")
        self.git(folder, "commit", "-qm", subject)

    def repository(self, name):
        repo = f"{self.work}/{name}"
        run("git", "init", "-q", "--bare", f"{self.scratch}/remotes/{name}.git")
        run("git", "init", "-q", repo)
        self.git(repo, "remote", "add", "origin", f"{self.scratch}/remotes/{name}.git")
        self.write(f"{repo}/.gitignore", "node_modules\n")
        self.write(f"{repo}/package.json", "{}\n")
        self.commit(repo, f"Start {name}")
        self.git(repo, "push", "-qu", "origin", "main")
        self.git(repo, "remote", "set-head", "origin", "main")
        return repo

    def worktree(self, repo, branch, merged):
        tree = f"{repo}-{branch}"
        self.git(repo, "worktree", "add", "-qb", branch, tree)
        self.commit(tree, f"Work on {branch}")
        self.git(tree, "push", "-qu", "origin", branch)
        if merged:
            self.git(repo, "merge", "-q", "--no-ff", "--no-edit", branch)
            self.git(repo, "push", "-q", "origin", "main")
        return tree

    def server(self, folder, *steps):
        """A stand-in for a dev server, started in the folder, and its pid once it is ready."""
        program = f"{self.scratch}/bin/node"
        if not os.path.exists(program):
            shutil.copy(self.child, program)
        server = self.start(program, *steps, cwd=folder, stdout=subprocess.PIPE, text=True)
        server.stdout.readline()
        return server

    # The application --------------------------------------------------------------------------------------------

    def launch(self, **environment):
        log = open(f"{self.scratch}/application.log", "a")
        self.application = subprocess.Popen(
            [self.tessarune], stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **environment))
        self.screen.wait_for("Velk Zeduv")

    def quit(self):
        self.screen.keys("ctrl+q")
        code = wait_for(lambda: self.application.poll() is not None and [self.application.returncode],
                        "the application to quit")
        check(code == [0], f"the application ended with {code[0]}")

    def settings(self):
        try:
            with open(self.settings_file) as file:
                return json.load(file)
        except (FileNotFoundError, json.JSONDecodeError):
            return {}

    def trashed(self):
        """The original paths of what is in the Trash."""
        listing = run("trash-list")
        return [line.split(" ", 2)[2] for line in listing.splitlines() if line]

    # The journeys -----------------------------------------------------------------------------------------------

    def everything_a_user_does(self):
        shop = self.repository("shop")
        checkout = self.worktree(shop, "checkout", merged=False)
        search = self.worktree(shop, "search", merged=True)
        self.write(f"{search}/node_modules/.package-lock.json", "{}\n" + "x" * 200_000)
        self.repository("blog")
        server = self.server(checkout, "port", "3000", "http")
        screen = self.screen

        # First run: nothing is known yet, so it asks where the projects live.
        self.launch()
        screen.click("Choose folders to scan", "push button")
        wait_for(lambda: screen.shows("Scan", "push button") or screen.shows("Choose", "push button"),
                 "the folder chooser")
        screen.type(self.work)
        screen.keys("Return")
        wait_for(lambda: self.settings().get("projectRoots") == [self.work], "the chosen folder in the settings")

        # The projects appear in the sidebar.
        screen.wait_for("shop", "check box")
        screen.wait_for("blog", "check box")

        # Pause and resume the server from the search palette.
        screen.wait_for("Running", "check box")
        screen.command("Pause all running")
        wait_for(lambda: process_state(server.pid) == "T", "the server to be paused")
        screen.command("Resume paused")
        wait_for(lambda: process_state(server.pid) in ("S", "R"), "the server to run again")

        # Smart Scan from scan to report: the finished worktree goes to the Trash, the running one stays.
        screen.click("Smart Scan", "check box")
        screen.click("Start Smart Scan", "push button")
        screen.click("Clean up", "push button", starts=True)
        screen.wait_for("Done", "push button")
        wait_for(lambda: search in self.trashed(), "the finished worktree in the Trash")
        check(not os.path.exists(search), "the finished worktree is still in place")
        check(os.path.isdir(checkout) and server.poll() is None, "the running worktree was touched")
        screen.click("Done", "push button")

        # Put it back from the Trash with the desktop's own tool.
        run("trash-restore", search, input="0\n")
        check(os.path.isfile(f"{search}/Work-on-search.md"), "the restored worktree lacks its files")
        check(search not in self.trashed(), "the restored worktree is still in the Trash")

        # Change a setting.
        fetches = "Fetch git remotes to detect merged branches"
        check(self.settings().get("fetchesRemotesForMergeDetection", True), "remotes are not fetched to begin with")
        screen.click("Settings", "push button")
        screen.click(fetches, "check box")
        wait_for(lambda: self.settings().get("fetchesRemotesForMergeDetection") is False, "the changed setting saved")

        # Quit, start again: the folders, the setting and the last clean-up are remembered.
        self.quit()
        check(server.poll() is None, "quitting ended the server")
        self.launch()
        screen.wait_for("shop", "check box")
        check(not screen.shows("Choose folders to scan"), "the first run came back")
        wait_for(lambda: screen.shows("Cleaned last time") and not screen.shows("None yet"),
                 "the last clean-up on the Smart Scan page")
        screen.click("Settings", "push button")
        check(not screen.wait_for(fetches, "check box")[3], "the settings page shows the old setting")
        check(self.settings().get("projectRoots") == [self.work], "the chosen folder was forgotten")
        self.quit()

    def a_notification_stops_a_server(self):
        shop = self.repository("shop")
        checkout = self.worktree(shop, "checkout", merged=True)
        server = self.server(checkout, "port", "3000", "http")
        self.write(self.settings_file, json.dumps({"projectRoots": [self.work],
                                                   "fetchesRemotesForMergeDetection": False}))
        # The notice waits for finished work to have run on for an hour: the clock of the application is moved.
        clock = self.write("session/clock", "0\n")
        self.launch(LD_PRELOAD=self.clock_shift, JOURNEY_CLOCK_SHIFT=clock,
                    ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0")
        self.screen.wait_for("shop", "check box")
        self.write(clock, f"{2 * 3600}\n")
        self.screen.command("Rescan now")
        wait_for(lambda: "Finished work is still running" in self.notification_record(), "the notification")
        notice = wait_for(lambda: shown_windows("Dunst"), "the notification on the screen")[0]
        run("xdotool", "mousemove", "--window", notice, "--sync", "20", "10", "click", "1")
        wait_for(lambda: server.poll() is not None, "the server to stop")
        self.quit()

    def a_folder_protected_in_the_file_stays(self):
        shop = self.repository("shop")
        search = self.worktree(shop, "search", merged=True)
        draft = self.worktree(shop, "draft", merged=True)
        self.write(self.settings_file, json.dumps({"projectRoots": [self.work],
                                                   "fetchesRemotesForMergeDetection": False}))
        screen = self.screen
        self.launch()
        screen.wait_for("shop", "check box")

        # Another program protects one of the finished worktrees, and replaces the file as editors do.
        edited = json.dumps(dict(self.settings(), diskProtectedPaths=[draft]))
        os.rename(self.write(f"{self.support}/.settings.json.edited", edited), self.settings_file)
        screen.wait_for("Settings were changed outside Velk Zeduv")
        with open(self.settings_file) as file:
            check(file.read() == edited, "the window wrote the file back")
        wait_for(lambda: not screen.shows("Settings were changed outside Velk Zeduv"), "the notice to go")

        screen.click("Smart Scan", "check box")
        screen.click("Start Smart Scan", "push button")
        screen.click("Clean up", "push button", starts=True)
        screen.wait_for("Done", "push button")
        wait_for(lambda: search in self.trashed(), "the other finished worktree in the Trash")
        check(os.path.isdir(draft) and draft not in self.trashed(), "the protected worktree was moved")
        with open(f"{self.home}/.local/state/Tessarune/Tessarune.log") as log:
            check("settings.json was changed outside Velk Zeduv" in log.read(), "the session log lacks the change")
        screen.click("Done", "push button")

        screen.click("Settings", "push button")
        screen.wait_for("~/Projects/clients/shop-draft")
        self.quit()

    def notification_record(self):
        self.notifications.seek(0)
        return self.notifications.read()


if __name__ == "__main__":
    main()

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "engine/log/Log.h"
#include "jni/mainAndroidJNI.h"

namespace {

// The child reports through a pipe: every log line, the Java hook and the previous handler.
int g_pipe = -1;

void Report(const std::string& text) {
  std::string line = text + "\n";
  ssize_t n = write(g_pipe, line.data(), line.size());
  (void)n;
}

void PreviousHandler(int signal, siginfo_t*, void*) {
  Report("previous handler");
  // Behaves like a crash reporter that then lets the process die.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

enum class Previous { kHandler, kDefault, kIgnore };

struct Outcome {
  std::string report;
  int status = 0;
};

const AndroidJNI::CrashHook kFakeJavaHook = {[] { return true; }, [] { Report("java hook"); }};

Outcome CrashChild(int signal, Previous previous, const AndroidJNI::CrashHook& hook = kFakeJavaHook,
                   int installs = 1) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    g_pipe = fds[1];
    // A handler that keeps raising itself ends by the alarm instead of hanging the test.
    alarm(5);
    engine::log::SetSink([](const engine::log::Line& line) { Report(line.text); });
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (previous == Previous::kHandler) {
      action.sa_sigaction = PreviousHandler;
      action.sa_flags = SA_SIGINFO;
    } else {
      action.sa_handler = previous == Previous::kIgnore ? SIG_IGN : SIG_DFL;
    }
    sigaction(signal, &action, nullptr);
    AndroidJNI::SetCrashHook(hook);
    for (int i = 0; i < installs; ++i) InitCrashReport();
    raise(signal);
    Report("still running");
    _exit(0);
  }
  close(fds[1]);
  Outcome out;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof(buffer))) > 0) out.report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, &out.status, 0);
  return out;
}

// The three lines carry their own source line numbers; compare them without.
std::string WithoutLineNumbers(std::string text) {
  const std::string head = "android_sigaction,";
  for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    size_t end = text.find(',', at + head.size());
    text.erase(at + head.size(), end - at - head.size());
  }
  return text;
}

const std::string kLine = "android_sigaction,,jni/mainAndroidJNI\n\n";

TEST(CrashHandler, ChainsToThePreviousActionAndDiesByTheSignal) {
  struct Case {
    int signal;
    Previous previous;
    std::string after;  // what follows the three lines
    int installs;
  } cases[] = {
      {SIGSEGV, Previous::kHandler, "previous handler\n", 1},
      {SIGABRT, Previous::kHandler, "previous handler\n", 1},
      {SIGBUS, Previous::kDefault, "", 1},
      {SIGFPE, Previous::kDefault, "", 1},
      // A second install must not save the handler as its own previous action.
      {SIGSEGV, Previous::kHandler, "previous handler\n", 2},
  };
  for (const Case& c : cases) {
    Outcome out = CrashChild(c.signal, c.previous, kFakeJavaHook, c.installs);
    EXPECT_EQ(WithoutLineNumbers(out.report), kLine + "java hook\n" + kLine + kLine + c.after) << c.signal;
    ASSERT_TRUE(WIFSIGNALED(out.status)) << c.signal;
    EXPECT_EQ(WTERMSIG(out.status), c.signal);
  }
}

TEST(CrashHandler, AnIgnoredSignalStaysIgnored) {
  Outcome out = CrashChild(SIGPIPE, Previous::kIgnore);
  EXPECT_EQ(WithoutLineNumbers(out.report), kLine + "java hook\n" + kLine + kLine + "still running\n");
  ASSERT_TRUE(WIFEXITED(out.status));
  EXPECT_EQ(WEXITSTATUS(out.status), 0);
}

TEST(CrashHandler, WithoutTheJavaHookTheFirstLineIsLeftOut) {
  // The default hook: no VM here, so the Java side's method is missing.
  Outcome out = CrashChild(SIGILL, Previous::kDefault, AndroidJNI::DefaultCrashHook());
  EXPECT_EQ(WithoutLineNumbers(out.report),
            "JNI: no Java VM, org/gm/lib/GlintmossCrashHandler.onJniException()V skipped\n" + kLine + kLine);
  ASSERT_TRUE(WIFSIGNALED(out.status));
  EXPECT_EQ(WTERMSIG(out.status), SIGILL);
}

}  // namespace

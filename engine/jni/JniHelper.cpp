/*
 * Lets native code call static Java methods and moves strings across. The public call functions
 * differ only in signature and arguments; they share CallStatic, which looks the method up in the
 * current thread's environment, runs a lambda that makes the call, clears what it threw and
 * deletes the local references. setJavaVM has to run first, since without a VM every lookup fails.
 * Strings cross as UTF-16 units, which avoids JNI's modified UTF-8.
 */
#include "engine/jni/JniHelper.h"

#include <pthread.h>

#include <atomic>

#include "engine/jni/JavaString.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
// Holds a value only in threads attached by getEnv; pthread runs the key's destructor at thread
// exit only where the value is not null.
pthread_key_t g_attachedKey;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;

// Runs when a thread that we attached ends: the VM must not keep a dead thread.
void DetachThread(void* vm) {
  if (vm) static_cast<JavaVM*>(vm)->DetachCurrentThread();
}

void MakeKey() {
  pthread_key_create(&g_attachedKey, DetachThread);
}

// Deletes the local references of one call however it leaves.
struct LocalRefs {
  JNIEnv* env;
  // Slot 0 takes the class, slots 1 and 2 the string arguments; unused slots stay null and are
  // skipped.
  jobject refs[3] = {nullptr, nullptr, nullptr};
  ~LocalRefs() {
    for (jobject r : refs)
      if (r) env->DeleteLocalRef(r);
  }
};

// The lambda stores each string it creates in refs, which frees them after the exception check.
// True means the method was found, not that it ran to its end.
template <class Call>
bool CallStatic(const char* className, const char* methodName, const char* signature, Call call) {
  JniMethodInfo info;
  // Nothing needs freeing on this path, because a failed lookup has already deleted its class
  // reference.
  if (!JniHelper::getStaticMethodInfo(info, className, methodName, signature)) return false;
  LocalRefs refs{info.env};
  refs.refs[0] = info.classID;
  call(info, refs);
  JniHelper::clearException(info.env, methodName);
  return true;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
  // The key is made before the VM is published, so a thread that sees a VM in getEnv can count on
  // a valid key. Repeated calls keep the first key.
  pthread_once(&g_keyOnce, MakeKey);
  g_vm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
  return g_vm.load();
}

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = g_vm.load();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  // Threads that the VM started, or that were attached earlier, leave here; the key is not set for
  // them in this call.
  if (rc == JNI_OK) return env;
  if (rc != JNI_EDETACHED) {
    engine::log::EngineLog("JNI: cannot get the environment (%d)", static_cast<int>(rc));
    return nullptr;
  }
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    engine::log::EngineLog("JNI: cannot attach the thread");
    return nullptr;
  }
  // The value must not be null, or DetachThread would not run when this thread ends.
  pthread_setspecific(g_attachedKey, vm);
  return env;
}

bool JniHelper::clearException(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  // Describe prints the Java stack trace and clears the exception.
  engine::log::EngineLog("JNI: %s threw an exception", what);
  env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
  // Resetting first means that a failed lookup leaves null fields, not those of an earlier one.
  info = JniMethodInfo();
  JNIEnv* env = getEnv();
  if (!env) {
    // The desktop has no Java side: say which call was skipped.
    engine::log::EngineLog("JNI: no Java VM, %s.%s%s skipped", className, methodName, signature);
    return false;
  }
  jclass cls = env->FindClass(className);
  if (!cls || env->ExceptionCheck()) {
    // A failed FindClass leaves an exception pending, and most JNI functions must not be called
    // until it is cleared.
    env->ExceptionClear();
    if (cls) env->DeleteLocalRef(cls);
    engine::log::EngineLog("JNI: class %s not found", className);
    return false;
  }
  jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
  if (!method || env->ExceptionCheck()) {
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    engine::log::EngineLog("JNI: static method %s.%s%s not found", className, methodName, signature);
    return false;
  }
  info.env = env;
  info.classID = cls;
  info.methodID = method;
  return true;
}

bool JniHelper::jstringToUtf8(JNIEnv* env, jstring text, std::string* out) {
  out->clear();
  if (!text) return true;
  // The length counts UTF-16 units and is passed on, since the array from GetStringChars need not
  // end in a NUL.
  const jsize length = env->GetStringLength(text);
  const jchar* units = env->GetStringChars(text, nullptr);
  if (!units) {
    clearException(env, "GetStringChars");
    return false;
  }
  bool ok = Utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length), out);
  env->ReleaseStringChars(text, units);
  if (!ok) engine::log::EngineLog("JNI: a string holding a NUL character was refused");
  return ok;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
  std::string out;
  // The result can be ignored because every failing path leaves out empty.
  jstringToUtf8(env, text, &out);
  return out;
}

jstring JniHelper::newStringUTF8(JNIEnv* env, const std::string& text) {
  std::u16string units = Utf8ToUtf16(text);
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (!s) clearException(env, "NewString");
  return s;
}

bool JniHelper::callStaticVoidMethod(const char* className, const char* methodName) {
  return CallStatic(className, methodName, "()V", [](JniMethodInfo& info, LocalRefs&) {
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
  });
}

bool JniHelper::callStaticBooleanMethod(const char* className, const char* methodName, bool* result) {
  *result = false;
  return CallStatic(className, methodName, "()Z", [result](JniMethodInfo& info, LocalRefs&) {
    // After a throw the returned value means nothing, so the exception is checked here, before
    // CallStatic clears it.
    jboolean answer = info.env->CallStaticBooleanMethod(info.classID, info.methodID);
    *result = !info.env->ExceptionCheck() && answer == JNI_TRUE;
  });
}

bool JniHelper::callStaticVoidMethod(const char* className, const char* methodName, const std::string& text) {
  return CallStatic(className, methodName, "(Ljava/lang/String;)V",
                    [&text](JniMethodInfo& info, LocalRefs& refs) {
                      jstring s = newStringUTF8(info.env, text);
                      refs.refs[1] = s;
                      if (s) info.env->CallStaticVoidMethod(info.classID, info.methodID, s);
                    });
}

bool JniHelper::callStaticVoidMethod(const char* className, const char* methodName, const std::string& text,
                                     int number) {
  return CallStatic(
      className, methodName, "(Ljava/lang/String;I)V", [&text, number](JniMethodInfo& info, LocalRefs& refs) {
        jstring s = newStringUTF8(info.env, text);
        refs.refs[1] = s;
        if (s) info.env->CallStaticVoidMethod(info.classID, info.methodID, s, static_cast<jint>(number));
      });
}

bool JniHelper::callStaticVoidMethod(const char* className, const char* methodName, const std::string& first,
                                     const std::string& second) {
  return CallStatic(className, methodName, "(Ljava/lang/String;Ljava/lang/String;)V",
                    [&first, &second](JniMethodInfo& info, LocalRefs& refs) {
                      jstring a = newStringUTF8(info.env, first);
                      refs.refs[1] = a;
                      // The second string is made only if the first succeeded; either one failing
                      // skips the Java call.
                      jstring b = a ? newStringUTF8(info.env, second) : nullptr;
                      refs.refs[2] = b;
                      if (a && b) info.env->CallStaticVoidMethod(info.classID, info.methodID, a, b);
                    });
}

}  // namespace engine

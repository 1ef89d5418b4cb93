#pragma once
// The bridge to the Java side: the VM kept from JNI_OnLoad, one environment per thread (threads
// the VM did not start are attached on first use and detached when they end), static methods looked
// up by class, name and signature, and the five kinds of call the game makes.
//
// Every lookup that misses clears the VM's pending exception before it answers false, every
// exception thrown by a called method is cleared and logged, and every local reference made here is
// deleted again, so callers on long-lived native threads never pile them up.

#include <jni.h>

#include <string>

namespace engine {

// A found static method. classID is a local reference: delete it when done (JniHelper's own calls do).
struct JniMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;
  jmethodID methodID = nullptr;
};

class JniHelper {
 public:
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();
  // The calling thread's environment; null when no VM was handed over or attaching failed.
  static JNIEnv* getEnv();

  // False (with one log line, and no exception left pending) when the class or the method is missing.
  static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                  const char* signature);
  // Clears an exception a call left pending and logs it; true when there was one.
  static bool clearException(JNIEnv* env, const char* what);

  // A Java string as UTF-8. A null string reads as empty; text holding a NUL is refused (false,
  // out empty). The characters are always released.
  static bool jstringToUtf8(JNIEnv* env, jstring text, std::string* out);
  // The same, answering empty text on a refusal.
  static std::string jstring2string(JNIEnv* env, jstring text);
  // A new local Java string from UTF-8 (bad bytes become U+FFFD); null when the VM is out of memory.
  static jstring newStringUTF8(JNIEnv* env, const std::string& text);

  // The calls of the game, one per signature. Each answers false when the method is missing (or
  // no VM is there); a method that throws still counts as called.
  // ()V
  static bool callStaticVoidMethod(const char* className, const char* methodName);
  // ()Z; result stays false unless the method answered.
  static bool callStaticBooleanMethod(const char* className, const char* methodName, bool* result);
  // (Ljava/lang/String;)V
  static bool callStaticVoidMethod(const char* className, const char* methodName, const std::string& text);
  // (Ljava/lang/String;I)V
  static bool callStaticVoidMethod(const char* className, const char* methodName, const std::string& text,
                                   int number);
  // (Ljava/lang/String;Ljava/lang/String;)V
  static bool callStaticVoidMethod(const char* className, const char* methodName, const std::string& first,
                                   const std::string& second);
};

}  // namespace engine

/*
 * Calls static Java methods from whatever native thread asks. A call runs from
 * callStaticVoidMethod through getStaticMethodInfo to getEnv, which finds or attaches the thread's
 * environment, and ends in clearException. setJavaVM has to come first, since getEnv gives null
 * without a VM and the call is then dropped with a log line.
 */
#include "engine/platform/jni/jni_helper.h"

#include "engine/base/log.h"

namespace engine {

namespace {

JavaVM* g_vm = nullptr;

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadDetacher {
    // Stays null on threads that getEnv did not attach, and the destructor then leaves them alone.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher t_detacher;

// The text of a Throwable (its toString), or "" when that fails too.
std::string describe(JNIEnv* env, jthrowable error) {
    // Needs a state with no pending exception, because FindClass and the calls after it may not
    // run while one is pending. Whatever these calls raise is cleared here, so the caller gets
    // that state back.
    std::string text;
    jclass objectClass = env->FindClass("java/lang/Object");
    if (!objectClass) {
        env->ExceptionClear();
        return text;
    }
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto message = static_cast<jstring>(env->CallObjectMethod(error, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (message) {
            const char* chars = env->GetStringUTFChars(message, nullptr);
            if (chars) {
                // Copied before the release, after which chars is no longer valid.
                text = chars;
                env->ReleaseStringUTFChars(message, chars);
            }
            env->DeleteLocalRef(message);
        }
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(objectClass);
    return text;
}

} // namespace

// The environment and the local reference belong to one thread, so the object must be destroyed on
// the thread that filled it.
JniHelper::StaticMethod::~StaticMethod() {
    if (env && classID) env->DeleteLocalRef(classID);
}

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm;
}

JNIEnv* JniHelper::getEnv() {
    if (!g_vm) {
        log("JniHelper: no Java VM has been set");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status == JNI_EDETACHED) {
        if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            // Set only on this path: a thread the VM already knew returned above with JNI_OK, and
            // detaching it here would pull it from under its Java frames.
            t_detacher.vm = g_vm;
            return env;
        }
        log("JniHelper: could not attach this thread to the Java VM");
        return nullptr;
    }
    log("JniHelper: the Java VM does not offer JNI 1.6 (status %d)", static_cast<int>(status));
    return nullptr;
}

bool JniHelper::clearException(JNIEnv* env, const std::string& context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Cleared before describe, which makes JNI calls of its own. The local reference in error
    // stays valid after the clearing.
    env->ExceptionClear();
    std::string text = error ? describe(env, error) : std::string();
    if (error) env->DeleteLocalRef(error);
    log("JniHelper: Java exception in %s: %s", context.c_str(), text.c_str());
    return true;
}

bool JniHelper::getStaticMethodInfo(StaticMethod& out, const std::string& className,
                                    const std::string& method, const std::string& signature) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(className.c_str());
    if (!cls) {
        // FindClass raised NoClassDefFoundError; the miss is the news, not the exception.
        env->ExceptionClear();
        log("JniHelper: class not found: %s", className.c_str());
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        log("JniHelper: static method not found: %s.%s%s", className.c_str(), method.c_str(),
            signature.c_str());
        return false;
    }
    // A reused out gives up its old class reference only now, after both lookups succeeded; a
    // failed lookup leaves it as it was.
    if (out.env && out.classID) out.env->DeleteLocalRef(out.classID);
    out.env = env;
    out.classID = cls;
    out.methodID = id;
    return true;
}

void JniHelper::callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature) {
    StaticMethod m;
    if (!getStaticMethodInfo(m, className, method, signature)) return;
    m.env->CallStaticVoidMethod(m.classID, m.methodID);
    // An exception left pending would make most later JNI calls on this thread illegal, so it is
    // taken care of right after the call.
    clearException(m.env, className + "." + method);
}

} // namespace engine

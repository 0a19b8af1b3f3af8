/*
 * Calls the body inside one try block, so that each kind of exception ends as one fatal log
 * message and the failure code.
 */
#include "engine/guarded_run.h"

#include "engine/log.h"

#include <exception>
#include <new>

namespace {

constexpr const char* kOutOfMemory = "Out of memory.";
constexpr const char* kUnknown = "An unexpected error stopped the game.";

}  // namespace

int run_guarded(const std::string& title, int failure, const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::string& message) {
        Log::fatal(title, message);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this clause is reached only while above that
        // one.
        Log::fatal(title, kOutOfMemory);
    } catch (const std::exception& e) {
        Log::fatal(title, e.what());
    } catch (...) {
        Log::fatal(title, kUnknown);
    }
    return failure;
}

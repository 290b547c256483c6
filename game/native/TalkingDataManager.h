#pragma once
// TalkingDataManager: usage statistics through the Android project's analytics class. Only the
// start-up version report is made, once a run. It sits in the first scene under the manager root
// next to AndroidNativeUtils, which gives it the running activity. On the desktop nothing is
// sent anywhere: each call is logged and dropped.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace game {

class JavaObject;

class TalkingDataManager : public eng::Component {
public:
    static constexpr const char* ANALYTICS_CLASS = "com.orvane.baseproject.TalkingDataClass";

    static constexpr const char* TK_PLAY_VEDIO_AD = "TK_PLAY_VEDIO_AD";
    static constexpr const char* TK_PLAY_INSERT_AD = "TK_PLAY_INSERT_AD";
    static constexpr const char* TK_PLAY_GAME = "TK_PLAY_GAME";
    static constexpr const char* TK_WIN_GAME = "TK_WIN_GAME";
    static constexpr const char* TK_TOTAL_FINISH_LEVEL = "TK_TOTAL_FINISH_LEVEL";
    static constexpr const char* TK_MOST_FINISH_LEVEL = "TK_MOST_FINISH_LEVEL";
    static constexpr const char* TK_GET_SKIN = "TK_GET_SKIN";
    static constexpr const char* TK_CLICK_PAY = "TK_CLICK_PAY";

    // One boxed argument of a Java call: int, double or String.
    using Arg = std::variant<int, double, std::string>;

    static inline eng::Ref<TalkingDataManager> Instance;
    static inline std::shared_ptr<JavaObject> TkAndroidObject;

    void SetVersion();
    void SetTkName(const std::string& _name);
    void TkGetVirtualMonney(double num, const std::string& origin);
    void TkUseVirtualMonney(const std::string& origin, int num, double price);
    void TkEvent(const std::string& eventKey, const std::string& eventValue);
    void Call(const std::string& methodName, const std::vector<Arg>& args);

protected:
    void Awake() override;
    void Start() override;

private:
    bool repeated = false;  // a later copy in the first scene loaded again: does nothing
};

}  // namespace game

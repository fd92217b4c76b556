#pragma once
// Frame clock of the running game. Game time stands still while the application is in
// the background; the local clock (Clock) does not.
class Time {
public:
    static inline double time = 0;            // game seconds since the scene started, sampled once per frame
    static inline float deltaTime = 0;        // seconds of the current frame
    static inline long long frameCount = 0;   // frames since start
    static inline int targetFrameRate = 60;   // what the backend paces frames to

    static void Reset() {
        time = 0;
        deltaTime = 0;
        frameCount = 0;
        targetFrameRate = 60;
    }
};

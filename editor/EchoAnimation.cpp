/*
 * Moves the echo picture forward in time: a new onset starts a train of repeats, and each repeat
 * that falls due lifts the glow and throws sparks from its point on the screen. advance does this
 * once per step, launching before it moves and removes particles, so new sparks already move in
 * the step that creates them. Train and particles share one clock, the sum of the dt values.
 */
#include "editor/EchoAnimation.h"

#include "editor/EditorLayout.h"

#include <algorithm>
#include <cmath>

namespace vesk::gui
{
EchoAnimation::EchoAnimation()
{
    particles.reserve(200); // the cap of 180 never reallocates
}

juce::Point<float> EchoAnimation::echoPoint(float n)
{
    const auto& s = EditorLayout::screenArea;
    // Repeats crowd towards the far end without reaching it: u is 0 for n = 0, about 0.30 for n =
    // 1 and 0.63 for n = 4.
    const float u = 1.0f - 1.0f / (1.0f + 0.42f * n);
    const juce::Point<float> a{s.getX() + 0.07f * s.getWidth(), s.getY() + 0.93f * s.getHeight()};
    const juce::Point<float> b{s.getX() + 0.873f * s.getWidth(), s.getY() + 0.695f * s.getHeight()};
    return a + (b - a) * u;
}

void EchoAnimation::advance(float dt, const Inputs& in)
{
    clock += static_cast<double>(dt);

    // Any change of the count starts a new train, however many onsets it stands for.
    if (in.onsetCount != lastOnsetCount)
    {
        lastOnsetCount = in.onsetCount;
        onsetTime = static_cast<float>(clock);
        echoAmplitude = juce::jlimit(0.2f, 1.0f, in.onsetLevel * 1.4f);
        echoesLaunched = 0;
    }

    // Each repeat that has become due emits its sparks.
    const float age = static_cast<float>(clock) - onsetTime;
    // A long step can launch several repeats: at a delay of 0.5 s, an age of 1.1 s launches two.
    while (age >= static_cast<float>(echoesLaunched + 1) * in.delaySeconds && echoesLaunched < maxRepeats)
    {
        const int k = echoesLaunched;
        echoesLaunched = k + 1;
        const float strength = std::pow(in.feedback, static_cast<float>(k)) * echoAmplitude;
        // Too faint to show, so the train ends here. With feedback 0.5 and amplitude 1, the sixth
        // repeat (0.031) still launches and the seventh (0.016) does not.
        if (strength < 0.03f)
        {
            echoesLaunched = maxRepeats;
            break;
        }
        glow = juce::jmax(glow, 0.9f * strength);
        launch(k + 1, strength);
    }

    glow *= std::exp(-1.6f * dt);
    // Feedback and mix set a floor under the fading glow: 0.5 and 1 keep it at 0.075 or more.
    glow = juce::jmax(glow, in.feedback * 0.15f * in.mix);

    const float top = EditorLayout::screenArea.getY() + 6.0f;
    for (auto& p : particles)
    {
        p.life -= dt;
        const float r = random.nextFloat();
        p.y += p.vy * dt;
        p.vx += (r - 0.5f) * 40.0f * dt;
        p.x += p.vx * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [top](const EchoParticle& p) { return p.life <= 0.0f || p.y < top; }),
                    particles.end());
}

void EchoAnimation::launch(int repeat, float strength)
{
    const auto n = static_cast<float>(repeat);
    const auto point = echoPoint(n);
    const float rise = 50.0f * echoScale(n) + 10.0f;
    // Truncated: strength 0.35 gives three sparks, and below 0.1 there are none, only glow.
    const int count = static_cast<int>(10.0f * strength);
    for (int i = 0; i < count; ++i)
    {
        if (particles.size() >= maxParticles)
            continue; // dropped, but still counted
        const float r1 = random.nextFloat(), r2 = random.nextFloat(), r3 = random.nextFloat();
        const float r4 = random.nextFloat(), r5 = random.nextFloat(), r6 = random.nextFloat();
        const float life = 1.5f + 3.0f * r5;
        particles.push_back({point.x - 8.0f + 16.0f * r1, point.y - 5.0f + 10.0f * r2, (r3 - 0.5f) * 14.0f,
                             -(r4 + 0.4f) * rise, life, life, 0.6f + 0.9f * r6});
    }
}
} // namespace vesk::gui

#pragma once

// Lets the window events that are already queued run once, from inside a handler.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

class QtEventPump final : public EventPump {
public:
    void processPendingEvents() override;
};

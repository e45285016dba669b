#pragma once
// The update phases that walk the current room's active list themselves: the pre-step, which
// remembers where every instance was and advances its animation, and the motion step, which moves instances by their speeds
// in rooms without a physics world.

struct CRoom;

namespace bw {

// Previous position = position, the path's previous position = its position, and the animation
// advance, for every active instance in list order.
void Room_PreStep(CRoom* room);

// Friction, gravity, path advance and position for every active instance in list order; an
// instance destroyed or deactivated earlier in the walk is passed over. Physics rooms move their
// instances through their world instead, so nothing moves here.
void Room_StepMotion(CRoom* room);

}  // namespace bw

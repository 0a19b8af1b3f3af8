#pragma once

// Placeholder until the physics world lands: the frame loop only needs these two calls.
class Physics {
  public:
    static bool is_initialised();
    static void update(const double& dt);
};

-- PARTICLES live particles in one particle system, updated and drawn every frame: 4 x 4 white
-- squares spread over the window, moving at 10 to 60 pixels a second in any direction, fading
-- from one colour to another over a life longer than the run.
-- Prints the mean frame time over the measured frames, then quits.
local PARTICLES = tonumber(os.getenv("PARTICLES") or "100000")
local FRAMES = tonumber(os.getenv("FRAMES") or "60")
local system, frame, t0
function love.load()
  local pixels = love.image.newImageData(4, 4)
  pixels:mapPixel(function() return 1, 1, 1, 1 end)
  system = love.graphics.newParticleSystem(love.graphics.newImage(pixels), PARTICLES)
  system:setParticleLifetime(1000, 1000)
  system:setEmissionArea("uniform", 640, 360)
  system:setPosition(640, 360)
  system:setSpeed(10, 60)
  system:setSpread(2 * math.pi)
  system:setColors(1, 0.5, 0.25, 1, 0.25, 1, 0.5, 1)
  system:emit(PARTICLES)
  frame = 0
end
function love.update()
  system:update(1 / 60)
end
function love.draw()
  love.graphics.draw(system)
  frame = frame + 1
  if frame == 10 then t0 = love.timer.getTime() end
  if frame == 10 + FRAMES then
    local dt = (love.timer.getTime() - t0) / FRAMES
    print(string.format("love particles: %d particles, %.3f ms/frame", system:getCount(), dt * 1000))
    love.event.quit()
  end
end

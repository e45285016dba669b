-- One full-window textured quad a frame: a canvas of the window's size (QUAD_W x QUAD_H, 1600 x 900
-- unless set) filled once, then drawn over the whole window every frame after a clear. Prints the
-- mean frame time over the measured frames, then quits.
local FRAMES = tonumber(os.getenv("FRAMES") or "120")
local W, H = love.graphics.getDimensions()
local canvas, frame, t0
function love.load()
  canvas = love.graphics.newCanvas(W, H)
  love.graphics.setCanvas(canvas)
  love.graphics.clear(0.25, 0.31, 0.38, 1)
  love.graphics.setCanvas()
  frame = 0
end
function love.draw()
  love.graphics.clear(0, 0, 0, 1)
  love.graphics.setColor(1, 1, 1, 1)
  love.graphics.draw(canvas, 0, 0)
  frame = frame + 1
  if frame == 10 then t0 = love.timer.getTime() end
  if frame == 10 + FRAMES then
    local dt = (love.timer.getTime() - t0) / FRAMES
    print(string.format("love quad: %d pixels, %.3f ms/frame", W * H, dt * 1000))
    love.event.quit()
  end
end

-- Shapes drawn per frame: CIRCLES filled circles of radius 8 with 24 sides and LINES one-pixel
-- lines, at fixed random places, each frame a full redraw in changing colours.
-- Prints the mean frame time over the measured frames, then quits.
local CIRCLES = tonumber(os.getenv("CIRCLES") or "10000")
local LINES = tonumber(os.getenv("LINES") or "10000")
local FRAMES = tonumber(os.getenv("FRAMES") or "60")
local circles, lines, frame, t0
function love.load()
  love.graphics.setLineStyle("rough")
  love.graphics.setLineWidth(1)
  circles, lines = {}, {}
  for i = 1, CIRCLES do circles[i] = { math.random() * 1264 + 8, math.random() * 704 + 8 } end
  for i = 1, LINES do
    local x, y = math.random() * 1240, math.random() * 680
    lines[i] = { x, y, x + math.random() * 40, y + math.random() * 40 }
  end
  frame = 0
end
function love.draw()
  love.graphics.setColor(1, 0.5, 0.25, 1)
  for i = 1, CIRCLES do local c = circles[i]; love.graphics.circle("fill", c[1], c[2], 8, 24) end
  love.graphics.setColor(0.25, 1, 0.5, 1)
  for i = 1, LINES do local l = lines[i]; love.graphics.line(l[1], l[2], l[3], l[4]) end
  frame = frame + 1
  if frame == 10 then t0 = love.timer.getTime() end
  if frame == 10 + FRAMES then
    local dt = (love.timer.getTime() - t0) / FRAMES
    print(string.format("love shapes: %d shapes, %.3f ms/frame", CIRCLES + LINES, dt * 1000))
    love.event.quit()
  end
end

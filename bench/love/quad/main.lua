-- The device's floor: one textured quad that covers the whole window, drawn straight into the
-- window (no canvas) after a clear, each frame. Each frame is timed from its clear to after its
-- present; after 30 warm-up frames, FRAMES frames (600 unless set) are measured, and their median,
-- p99 and mean are printed before it quits. MODE=clear: clear and present only.
local MODE = os.getenv("MODE") or "full"
local FRAMES = tonumber(os.getenv("FRAMES") or "600")
local img, times = nil, {}
function love.load()
  local w, h = love.graphics.getDimensions()
  local d = love.image.newImageData(w, h)
  d:mapPixel(function(x, y) return (x % 256) / 255, (y % 256) / 255, 0.4, 1 end)
  img = love.graphics.newImage(d)
end
function love.run()
  love.load()
  local n = 0
  return function()
    love.event.pump()
    for name in love.event.poll() do if name == "quit" then return 0 end end
    local t0 = love.timer.getTime()
    love.graphics.origin(); love.graphics.clear(0, 0, 0, 1)
    if MODE == "full" then love.graphics.draw(img, 0, 0) end
    love.graphics.present()
    n = n + 1
    if n > 30 then times[#times + 1] = (love.timer.getTime() - t0) * 1000 end
    if #times == FRAMES then
      table.sort(times)
      local s = 0; for _, v in ipairs(times) do s = s + v end
      print(string.format("love quad %s %dx%d: %d frames, median %.3f ms, p99 %.3f ms, mean %.3f ms", MODE,
        love.graphics.getWidth(), love.graphics.getHeight(), FRAMES, times[math.floor(FRAMES * 0.5) + 1],
        times[math.floor(FRAMES * 0.99) + 1], s / FRAMES))
      return 0
    end
  end
end
